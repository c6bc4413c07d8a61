#pragma once
// Flat XML documents: one root element whose children are name/value entries. Serves the
// library index, the configuration file "Config.xml" and the log file.
//
// Each call loads the file it works on and, when it changes something, writes the whole
// document back (through a temporary file and a rename) with an XML declaration of
// version "1.0" and encoding "utf-8" first. Comments are kept; whitespace-only text
// between elements is not. Nothing is cached between calls.
//
// Failures are exceptions (std::system_error for I/O, std::runtime_error for a document
// that does not parse, std::invalid_argument for an element name that XML cannot hold).
// The read and update calls on single elements catch them, as each call says.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace petri {

class XmlService {
public:
    /// Whether a regular file exists at path.
    static bool ExistsFile(const std::string& path);

    /// Writes a new document (declaration and an empty root element "Config") to Path,
    /// replacing any file there.
    static void CreateXML(const std::string& Path);

    /// Appends an element nodeName with text nodeVal as the root's last child and saves.
    /// Existing elements of that name are left alone (so names may repeat). Throws
    /// std::invalid_argument, before touching the file, when nodeName is not an XML name.
    static void AddNode(const std::string& filePath, const std::string& nodeName,
                        const std::string& nodeVal);

    /// Removes the first child of the root (comments skipped) whose trimmed name equals
    /// nodeName exactly, then saves, whether or not one was removed.
    static void DeleteNode(const std::string& filePath, const std::string& nodeName);

    /// True when some child of the root has inner markup exactly NodeValue (no trimming,
    /// case-sensitive, comments included). On failure: the failure's message to the debug
    /// log, the write message to the log file, then the failure is rethrown.
    static bool ExistsValue(const std::string& ConfigPath, const std::string& NodeValue);

    /// The trimmed names of the root's children, comments skipped, in document order,
    /// repeats included.
    static std::vector<std::string> ReadNodeName(const std::string& ConfigPath);

    /// Trimmed name -> trimmed inner markup for each child of the root, comments skipped.
    /// A repeated name throws std::invalid_argument.
    static std::map<std::string, std::string> ReadNodeAndElement(const std::string& ConfigPath);

    /// The trimmed inner markup of the first child whose name matches NodeName ignoring
    /// case and surrounding whitespace; "" when none matches. On failure: the read message
    /// to the log file, the failure's message to the debug log, and nullopt.
    static std::optional<std::string> ReadElement(const std::string& ConfigPath,
                                                  const std::string& NodeName);
    /// ReadElement on the configuration file.
    static std::optional<std::string> ReadElement(const std::string& NodeName);

    /// Replaces the inner markup of the first child matching as ReadElement does with
    /// NodeValue (parsed as markup) and saves; when none matches, nothing is written. On
    /// failure: the failure's message to the debug log, the write message to the log file,
    /// then the failure is rethrown.
    static void UpdateElement(const std::string& ConfigPath, const std::string& NodeName,
                              const std::string& NodeValue);
    /// UpdateElement on the configuration file.
    static void UpdataElement(const std::string& NodeName, const std::string& NodeValue);

    /// Appends "{local date and time}: {msg}\n\r" to the log file. Never throws: a line
    /// that cannot be written is reported to the debug log instead.
    static void WriteLog(const std::string& msg);

    // --- Paths and messages ----------------------------------------------------------

    /// The configuration file: the installation data folder followed by "//Config.xml", or
    /// the per-user state folder instead while the installation cannot be written.
    static std::string ConfigPath();
    /// The log file: the installation data folder followed by "/log.txt", or the per-user
    /// state folder instead while the installation cannot be written.
    static std::string LogPath();
    /// "读取XML中的{0}属性出现问题,请检查路径或者字段是否正确".
    static std::string ReadFailureMessage(const std::string& what);
    /// "写入XML中的{0}属性出现问题,请检查路径或者字段是否正确".
    static std::string WriteFailureMessage(const std::string& what);
};

}  // namespace petri
