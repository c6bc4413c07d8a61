#pragma once
// The app's folders: private data (saves, preferences), installation data (assets), and
// the per-user state folder that takes the installation folder's run-time files (the log
// and the configuration file) when the installation cannot be written, as on a system
// install or a read-only mount.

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
    /// Installation data folder: the folder holding the packaged assets. Set by
    /// SetInstallDataFolder, else $PETRI_ASSETS_DIR, else "<folder of the executable>/assets"
    /// (a build tree), else "<folder of the executable>/../share/petri" (an installed,
    /// possibly relocated, tree), else "./assets". No trailing slash.
    static std::string InstallDataFolder();
    /// Overrides the installation data folder; an empty path goes back to the default.
    static void SetInstallDataFolder(const std::string& path);

    /// Per-user state folder: set by SetStateFolder, else $PETRI_STATE_DIR, else
    /// $XDG_STATE_HOME/petri (an absolute path only), else ~/.local/state/petri, else
    /// "./petri-state". Created on first use (a failure is logged). No trailing slash.
    static std::string StateFolder();
    /// Overrides the state folder; an empty path goes back to the environment.
    static void SetStateFolder(const std::string& path);

    /// Folder for the files that live with the installation data but are written while the
    /// game runs (the log and the configuration file): the installation data folder while
    /// it is writable, else the state folder. Asked afresh on every call.
    static std::string InstallWriteFolder();
    /// True when `folder` is an existing folder that is marked writable (some write
    /// permission bit set) and that this process may write to (which also rules out a
    /// read-only mount). A folder marked read-only counts as read-only even for a process
    /// whose privileges would let it write anyway. Never throws.
    static bool IsWritableFolder(const std::string& folder);

    /// Forgets explicit settings (tests).
    static void Reset();
};

}  // namespace petri::engine
