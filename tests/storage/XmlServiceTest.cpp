// The library index and the configuration file: entry order, repeats, comments, trimming,
// case rules, and which failures are logged, which return null and which reach the caller.
#include <gtest/gtest.h>

#include <stdexcept>
#include <system_error>

#include "library/UnitDataManager.h"
#include "library/XmlService.h"
#include "storage/StorageFixture.h"

namespace petri {
namespace {

using testing::StorageFixture;

// Nearly every call here takes a file path, so what one call hands to the next is the file on
// disk. A test writes or creates that file, runs a call on it, then reads it back through the
// service or as raw text.
class XmlServiceTest : public StorageFixture {
protected:
    std::string index() const { return Path("MicroDataFile.xml"); }
    // A log file that does not exist reads as empty text, so comparing with "" covers both a log
    // never created and one with nothing in it.
    std::string LogText() const {
        return engine::TextFile::Exists(Path("log.txt")) ? Read("log.txt") : std::string();
    }
};

// Hand-written index: a comment that looks like an id, blanks around names and values,
// and a repeated name.
const char* HandWritten =
    "<?xml version=\"1.0\"?>\r\n"
    "<Config>\t<!--7-->\r\n"
    "\t<unit_1> 1 </unit_1><unit_2>2</unit_2>\n"
    "<Volume>0.5</Volume></Config>";

TEST_F(XmlServiceTest, FreshIndexHasDeclarationAndNoEntries) {
    XmlService::CreateXML(index());
    std::string text = Read("MicroDataFile.xml");
    // The declaration must sit at the very first byte, which also rules out a byte order mark in
    // front of it.
    EXPECT_TRUE(text.starts_with("<?xml version=\"1.0\" encoding=\"utf-8\"?>")) << text;
    EXPECT_EQ(text.find("standalone"), std::string::npos);
    EXPECT_NE(text.find("<Config"), std::string::npos);
    // A root without children gives an empty list; it is not treated as a broken file.
    EXPECT_TRUE(XmlService::ReadNodeName(index()).empty());
    EXPECT_TRUE(XmlService::ExistsFile(index()));
    EXPECT_FALSE(LeftoverTemporaries());
}

TEST_F(XmlServiceTest, EntriesKeepRegistrationOrderAndRepeats) {
    XmlService::CreateXML(index());
    UnitDataManager::RegistUnitInXml(index(), "unit_30", "30");
    UnitDataManager::RegistUnitInXml(index(), "unit_10", "10");
    // The third call repeats a name with another value. It must append an entry and leave the
    // first one alone, giving 30, 10, 31 in the file.
    UnitDataManager::RegistUnitInXml(index(), "unit_30", "31");
    EXPECT_EQ(XmlService::ReadNodeName(index()),
              (std::vector<std::string>{"unit_30", "unit_10", "unit_30"}));

    UnitDataManager::RemoveUniteNode(index(), "unit_30");  // only the first goes
    EXPECT_EQ(XmlService::ReadNodeName(index()), (std::vector<std::string>{"unit_10", "unit_30"}));
    // The two repeats differ in value, so the values prove which one was removed: 30 is gone and
    // 31 is still there.
    EXPECT_FALSE(UnitDataManager::ExistsID(index(), "30"));
    EXPECT_TRUE(UnitDataManager::ExistsID(index(), "31"));
    EXPECT_TRUE(UnitDataManager::ExistsID(index(), "10"));
}

TEST_F(XmlServiceTest, DeletingAnAbsentNameRewritesTheSameEntries) {
    Write("MicroDataFile.xml", HandWritten);
    // Deleting a name that is not there is no error and still saves the file, unlike
    // UpdateElement, which leaves the file alone when the name is absent.
    XmlService::DeleteNode(index(), "unit_9");
    std::string text = Read("MicroDataFile.xml");
    EXPECT_NE(text, HandWritten);  // written again, in the writer's own layout
    EXPECT_EQ(XmlService::ReadNodeName(index()),
              (std::vector<std::string>{"unit_1", "unit_2", "Volume"}));
    EXPECT_NE(text.find("<!--7-->"), std::string::npos);  // comments survive a save
    EXPECT_TRUE(text.starts_with("<?xml version=\"1.0\" encoding=\"utf-8\"?>"));

    // Names compare exactly, case included; a comment is never taken for an entry.
    XmlService::DeleteNode(index(), "UNIT_1");
    // Looking for the value 7 below proves that this call left the comment in place, since the
    // comment is the one node holding that text.
    XmlService::DeleteNode(index(), "#comment");
    EXPECT_EQ(XmlService::ReadNodeName(index()).size(), 3u);
    EXPECT_TRUE(XmlService::ExistsValue(index(), "7"));
}

TEST_F(XmlServiceTest, ValuesCompareUntrimmedButReadTrimmed) {
    Write("MicroDataFile.xml", HandWritten);
    // The stored text of unit_1 is " 1 " with its blanks, so a bare "1" does not match here,
    // although ReadElement gives "1" for the same entry.
    EXPECT_FALSE(XmlService::ExistsValue(index(), "1"));
    EXPECT_TRUE(XmlService::ExistsValue(index(), " 1 "));
    EXPECT_TRUE(XmlService::ExistsValue(index(), "7"));  // comments count here
    // The comparison is between texts, not numbers: 0.5 is stored, and 0.50 is a different string.
    EXPECT_FALSE(XmlService::ExistsValue(index(), "0.50"));

    // The comment's 7 counted for ExistsValue but does not appear in this map. The map sorts by
    // name, so document order is lost here; ReadNodeName is the call that keeps it.
    auto all = XmlService::ReadNodeAndElement(index());
    EXPECT_EQ(all, (std::map<std::string, std::string>{
                       {"unit_1", "1"}, {"unit_2", "2"}, {"Volume", "0.5"}}));
    EXPECT_EQ(XmlService::ReadElement(index(), "unit_1"), "1");
}

TEST_F(XmlServiceTest, ReadElementIgnoresCaseAndAbsenceIsEmptyNotNull) {
    Write("MicroDataFile.xml", HandWritten);
    struct Case {
        const char* name;
        const char* value;
    };
    // The second case shows that blanks around the requested name are dropped. The last two show
    // that an unknown name and an empty name both give an empty string.
    const Case cases[] = {
        {"volume", "0.5"}, {"  VOLUME ", "0.5"}, {"Unit_2", "2"}, {"missing", ""}, {"", ""},
    };
    for (const auto& c : cases) {
        auto v = XmlService::ReadElement(index(), c.name);
        // This has to be an ASSERT, because the next line dereferences the optional.
        ASSERT_TRUE(v.has_value()) << c.name;
        EXPECT_EQ(*v, c.value) << c.name;
    }
    // Asking for an unknown name is an ordinary answer and leaves no trace in the log file.
    EXPECT_EQ(LogText(), "");
}

TEST_F(XmlServiceTest, ReadElementOnAMissingFileLogsAndGivesNull) {
    auto v = XmlService::ReadElement(Path("nothing.xml"), "Volume");
    EXPECT_FALSE(v.has_value());
    // The failure is recorded in two places, the lines held in memory and log.txt, and both are
    // checked.
    EXPECT_FALSE(engine::Log::Lines().empty());
    std::string log = LogText();
    // The search starts at the colon, so whatever stands before it on the line is left open. The
    // line ends in \n\r, in that order.
    EXPECT_NE(log.find(": 读取XML中的Volume属性出现问题,请检查路径或者字段是否正确\n\r"),
              std::string::npos)
        << log;

    // Malformed text is a failure of the same kind.
    Write("bad.xml", "<Config><a>1</b></Config>");
    // The closing tag does not match the opening one, so the file exists but cannot be parsed, and
    // the result is again null.
    EXPECT_FALSE(XmlService::ReadElement(Path("bad.xml"), "a").has_value());
}

TEST_F(XmlServiceTest, UpdateElementReplacesMarkupOrWritesNothing) {
    Write("MicroDataFile.xml", HandWritten);
    XmlService::UpdateElement(index(), "absent", "1");
    EXPECT_EQ(Read("MicroDataFile.xml"), HandWritten);  // untouched, byte for byte

    // The new value is parsed as markup, so it may hold child elements followed by text. Reading
    // gives the inner markup back, not the bare text.
    XmlService::UpdateElement(index(), "VOLUME", "<Left>1</Left>0.8");
    EXPECT_EQ(XmlService::ReadElement(index(), "Volume"), "<Left>1</Left>0.8");
    // The caller supplies the ampersand already escaped, and it comes back in the same escaped
    // form.
    XmlService::UpdateElement(index(), "Volume", "a &amp; b");
    EXPECT_EQ(XmlService::ReadElement(index(), "Volume"), "a &amp; b");
}

TEST_F(XmlServiceTest, UpdateAndExistsFailuresAreLoggedThenThrown) {
    // Lines left by earlier work would satisfy the check below, so the memory log is emptied
    // first.
    engine::Log::Clear();
    // ReadElement turns the same missing file into null; here the caller gets the exception as
    // well as the log entry.
    EXPECT_THROW(XmlService::UpdateElement(Path("nothing.xml"), "Volume", "1"), std::system_error);
    EXPECT_FALSE(engine::Log::Lines().empty());
    EXPECT_NE(LogText().find("写入XML中的Volume属性出现问题,请检查路径或者字段是否正确"),
              std::string::npos);

    EXPECT_THROW(XmlService::ExistsValue(Path("nothing.xml"), "123"), std::system_error);
    // The lookup logs with the same wording as the update, with the value it searched for in the
    // place of the name.
    EXPECT_NE(LogText().find("写入XML中的123属性出现问题"), std::string::npos);

    // A value that is not markup changes nothing on disk.
    Write("MicroDataFile.xml", HandWritten);
    // The element is never closed, so parsing fails before anything is saved. A std::system_error
    // is also a std::runtime_error, so this check would accept either.
    EXPECT_THROW(XmlService::UpdateElement(index(), "Volume", "<open>"), std::runtime_error);
    EXPECT_EQ(Read("MicroDataFile.xml"), HandWritten);
}

TEST_F(XmlServiceTest, ALogFileThatCannotBeWrittenNeverFailsTheRead) {
    // Neither the installation folder nor the state folder (under a plain file) can hold it.
    Write("plain", "x");
    engine::AppFolders::SetInstallDataFolder(Path("no_such_folder"));
    // The parent of this folder is an ordinary file, so the folder cannot be created.
    engine::AppFolders::SetStateFolder(Path("plain") + "/state");
    EXPECT_EQ(XmlService::ReadElement(Path("nothing.xml"), "Volume"), std::nullopt);
    // The memory log still works when the file cannot be written, and it is where the logging
    // failure shows up.
    EXPECT_TRUE(engine::Log::Contains("cannot write the log file"));
    Write("MicroDataFile.xml", HandWritten);
    EXPECT_EQ(XmlService::ReadElement(index(), "Volume"), "0.5");  // no failure, no log file
}

TEST_F(XmlServiceTest, UnhandledOperationsPassFailuresOn) {
    const std::string missing = Path("nothing.xml");
    EXPECT_THROW(XmlService::ReadNodeName(missing), std::system_error);
    EXPECT_THROW(XmlService::ReadNodeAndElement(missing), std::system_error);
    EXPECT_THROW(XmlService::DeleteNode(missing, "unit_1"), std::system_error);
    // Adding to a missing file does not create it; CreateXML has to come first.
    EXPECT_THROW(XmlService::AddNode(missing, "unit_1", "1"), std::system_error);
    EXPECT_FALSE(engine::TextFile::Exists(missing));
    EXPECT_EQ(LogText(), "");  // nothing written to the log file for these

    // In turn: no content, no markup, a root that is never closed, and a comment without a root
    // element.
    const char* broken[] = {"", "not xml", "<Config>", "<!-- only a comment -->"};
    for (const char* text : broken) {
        Write("broken.xml", text);
        EXPECT_THROW(XmlService::ReadNodeName(Path("broken.xml")), std::runtime_error) << text;
    }

    // A map has room for one value per name, so the second a makes the whole read fail.
    // ReadNodeName accepts such repeats.
    Write("dup.xml", "<Config><a>1</a><b/><a>2</a></Config>");
    EXPECT_THROW(XmlService::ReadNodeAndElement(Path("dup.xml")), std::invalid_argument);
}

TEST_F(XmlServiceTest, NamesThatWouldBreakTheFileAreRefused) {
    XmlService::CreateXML(index());
    const std::string before = Read("MicroDataFile.xml");
    // The names cover an empty one, a leading digit, a blank, a markup character, a quote and a
    // slash. The untouched text below shows that each was refused before saving.
    for (const char* name : {"", "1abc", "a b", "a<b", "unit_1\"x", "a/b"}) {
        EXPECT_THROW(XmlService::AddNode(index(), name, "1"), std::invalid_argument) << name;
    }
    EXPECT_EQ(Read("MicroDataFile.xml"), before);

    // The unit-level call refuses non-unit names and ids quietly, with a log line.
    engine::Log::Clear();
    UnitDataManager::RegistUnitInXml(index(), "unit_../x", "1");
    // The trailing blank alone makes this id unacceptable. Two refused calls give the two log
    // lines counted below.
    UnitDataManager::RegistUnitInXml(index(), "unit_5", "5 ");
    EXPECT_EQ(Read("MicroDataFile.xml"), before);
    EXPECT_EQ(engine::Log::Lines().size(), 2u);

    // Values are escaped as text and come back as markup.
    XmlService::AddNode(index(), "Note", "a<b & c");
    // AddNode takes plain text and escapes it, whereas UpdateElement takes markup. Text passed to
    // the wrong one of the two would be stored differently.
    EXPECT_EQ(XmlService::ReadElement(index(), "Note"), "a&lt;b &amp; c");
    EXPECT_TRUE(XmlService::ExistsValue(index(), "a&lt;b &amp; c"));
}

TEST_F(XmlServiceTest, ReadsUtf16AndByteOrderMarkedIndexes) {
    // These two bytes mark little-endian UTF-16. Each ASCII character then becomes its own byte
    // followed by a zero byte, and std::string keeps those zeros because it stores its length.
    std::string utf16 = "\xFF\xFE";
    for (char c : std::string("<Config><unit_4>4</unit_4></Config>")) {
        utf16 += c;
        utf16 += '\0';
    }
    Write("u16.xml", utf16);
    EXPECT_EQ(XmlService::ReadNodeName(Path("u16.xml")), std::vector<std::string>{"unit_4"});
    // This is the UTF-8 byte order mark. The hexadecimal escape ends at the < because that is not
    // a hexadecimal digit.
    Write("bom.xml", "\xEF\xBB\xBF<Config><unit_5>5</unit_5></Config>");
    EXPECT_EQ(XmlService::ReadNodeName(Path("bom.xml")), std::vector<std::string>{"unit_5"});
}

TEST_F(XmlServiceTest, ConfigurationFileLivesInTheInstallFolder) {
    // The double slash is part of the expected string, so joining the path in another way would
    // fail here.
    EXPECT_EQ(XmlService::ConfigPath(), dir.string() + "//Config.xml");
    EXPECT_EQ(XmlService::LogPath(), dir.string() + "/log.txt");
    Write("Config.xml", "<Config><Music>on</Music></Config>");
    // Without a path argument, reading and updating work on the configuration file and ignore case
    // in the same way.
    EXPECT_EQ(XmlService::ReadElement("music"), "on");
    XmlService::UpdataElement("MUSIC", "off");
    EXPECT_EQ(XmlService::ReadElement("Music"), "off");

    XmlService::WriteLog("first");
    XmlService::WriteLog("second");
    std::string log = LogText();
    // The second message must be last and the first still present, so writing appends to the log.
    EXPECT_TRUE(log.ends_with(": second\n\r")) << log;
    EXPECT_NE(log.find(": first\n\r"), std::string::npos);
}

}  // namespace
}  // namespace petri
