// Index and config files with arbitrary contents: every XML operation either succeeds or
// throws; none may crash, hang or corrupt memory. What AddNode writes must read back.
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "FuzzFolder.h"
#include "engine/core/AppFolders.h"
#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "library/XmlService.h"

namespace {

const std::string& Folder() {
    static const std::string folder = [] {
        const std::string dir = petri::fuzz::FuzzFolder("xml");
        petri::engine::AppFolders::SetInstallDataFolder(dir);
        petri::engine::Log::SetEcho(false);
        petri::engine::Log::SetCapacity(16);
        return dir;
    }();
    return folder;
}

template <class F>
void Try(F&& f) {
    try {
        f();
    } catch (const std::exception&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using petri::XmlService;
    const std::string path = Folder() + "/index.xml";
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // The first line of the input doubles as a name and a value to look for.
    const std::string probe = bytes.substr(0, std::min<std::size_t>(bytes.find('\n'), 32));

    petri::engine::TextFile::WriteAllBytesAtomic(path, bytes);
    Try([&] { XmlService::ReadNodeName(path); });
    Try([&] { XmlService::ReadNodeAndElement(path); });
    Try([&] { XmlService::ExistsValue(path, probe); });
    Try([&] { XmlService::ReadElement(path, probe); });
    Try([&] { XmlService::ReadElement(path, "unit_1"); });
    Try([&] { XmlService::UpdateElement(path, "unit_1", probe); });
    Try([&] { XmlService::DeleteNode(path, probe); });
    bool added = false;
    Try([&] {
        XmlService::AddNode(path, "unit_7", "7");
        added = true;
    });
    if (added) {
        // A document we saved must load again and still hold the new entry.
        auto names = XmlService::ReadNodeName(path);
        if (names.empty() || names.back() != "unit_7") std::abort();
    }
    petri::engine::TextFile::Delete(XmlService::LogPath());
    return 0;
}
