#pragma once
// The per-second table of a run as CSV, for plotting runs elsewhere:
//   t,population,spores,<design>_live,<design>_mutations,...
// one row for each second the run report prints, with the same counts.

#include <fstream>
#include <string>
#include <vector>

namespace petri {

class RunCsv {
public:
    /// Where the table goes (from the command line); empty: no table.
    static void SetPath(const std::string& path);
    static bool Enabled() { return !path.empty(); }
    /// Whether `target` can take the table, tried before a run so that none runs for
    /// nothing: it must be a regular file or a new one in an existing folder (a FIFO, a
    /// device or a folder is refused), and it is created now. Sets `error` when not.
    static bool CheckTarget(const std::string& target, std::string& error);
    /// A write to the table failed (a full disk, say); the failure was told on stderr.
    static bool Failed() { return failed; }

    /// Starts the file with the header of the run's designs (named by their names; a name
    /// two designs share, or none, is told apart by the id). Returns false and logs when
    /// the file cannot be written.
    static bool Begin(const std::vector<std::string>& names, const std::vector<std::string>& ids);
    /// Appends the row of second `second` from the current counts.
    static void Row(int second);
    static void End();

    /// One CSV field: quoted, with inner quotes doubled, when it holds a comma, a quote or
    /// a line break.
    static std::string Field(const std::string& text);
    /// The header line for designs with these names and ids.
    static std::string Header(const std::vector<std::string>& names,
                              const std::vector<std::string>& ids);

private:
    static inline std::string path;
    static inline std::ofstream out;
    static inline bool failed = false;
    // Tells the first failed write on stderr and remembers it.
    static void CheckWritten();
};

}  // namespace petri
