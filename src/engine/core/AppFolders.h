#pragma once
// The app's two folders: private data (saves, preferences) and installation data (assets).

#include <string>

namespace petri::engine {

class AppFolders {
public:
    /// Private data folder: set by SetPrivateDataFolder (the --data-dir option), else
    /// $PETRI_DATA_DIR, else $XDG_DATA_HOME/petri, else ~/.local/share/petri. Created on
    /// first use (a failure is logged). No trailing slash.
    static std::string PrivateDataFolder();
    /// Overrides the private data folder; an empty path goes back to the environment.
    static void SetPrivateDataFolder(const std::string& path);
    /// Installation data folder: the folder holding the packaged assets (in a build tree,
    /// the "assets" copy beside the binary). Set by SetInstallDataFolder, else
    /// $PETRI_ASSETS_DIR, else "<folder of the executable>/assets", else "./assets".
    static std::string InstallDataFolder();
    /// Overrides the installation data folder; an empty path goes back to the default.
    static void SetInstallDataFolder(const std::string& path);
    /// Forgets explicit settings (tests).
    static void Reset();
};

}  // namespace petri::engine
