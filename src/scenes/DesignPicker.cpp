/*
 * Turns a list of design names into ids, then plays the library screen by itself: it opens the
 * selection, switches on the toggle of each design and presses play. An id that cannot be found
 * sets the failure flag and quits before play is pressed.
 */
#include "scenes/DesignPicker.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Toggle.h"
#include "library/LibraryItem.h"
#include "library/LibraryManager.h"
#include "library/LibraryStart.h"

namespace petri {

std::vector<std::string> DesignPicker::Ids(const std::string& designs) {
    std::vector<std::string> ids;
    if (designs == "all") {
        for (const UnitProperty& up : LibraryStart::LoadDefaultDesigns()) {
            // The cap applies to "all" only; a written list is taken whole, repeats included.
            if (ids.size() == kMaxDesigns) break;
            ids.push_back(*up.id);
        }
        return ids;
    }
    std::string current;
    // The added comma closes the last entry, so "a, b,,c" gives a, b and c: spaces are dropped and
    // empty entries skipped.
    for (char c : designs + ",") {
        if (c == ',') {
            if (!current.empty()) ids.push_back(current);
            current.clear();
        } else if (c != ' ') {
            current += c;
        }
    }
    return ids;
}

void DesignPicker::Start() { StartCoroutine(Pick()); }

engine::Routine DesignPicker::Pick() {
    // The cards wire their toggles when they start, one frame after the library built them.
    co_await engine::NextFrame{};
    LibraryManager* lm = LibraryManager::Instance;
    if (!lm) co_return;
    lm->Event_Click_Select();
    for (const std::string& id : Ids(designs)) {
        LibraryItem* item = lm->FindItem(id);
        if (!item || !item->toggle) {
            std::fprintf(stderr, "petri: --designs: design %s is not in the library\n", id.c_str());
            failed = true;
            engine::Engine::Get().Quit();
            co_return;
        }
        item->toggle->SetIsOn(true);
    }
    lm->Event_Click_Play();
}

}  // namespace petri
