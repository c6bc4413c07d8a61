#pragma once
// The library's way into a run another player shared: Import reads the pasted run text
// (its designs travel in it as share codes, so none of them need be in this library) and,
// on Replay, plays it in the dish from its start, paused at its end for the player to look
// at or play on from.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "library/PastedRun.h"
#include "scenes/RunFile.h"

namespace petri {

class RunSession;

class RunImport : public engine::Component, public PastedRun {
public:
    RunSession* session = nullptr;

    bool IsRun(std::string_view text) const override;
    bool Read(std::string_view text, std::string& description, std::string& error) override;
    void Replay() override;

private:
    std::optional<RunRecord> offered;
};

}  // namespace petri
