// The record store's one place when the game runs under Node (the test runs of the browser
// build): the file settings.record in the data folder, replaced whole at each write.
#pragma once

#include "platform/web/RecordStore.h"

#include <filesystem>

namespace webstore {

class FilePlaces : public RecordPlaces {
public:
    explicit FilePlaces(std::filesystem::path dir, engine::Log& log);
    Copies Read() override;
    void Write(std::uint64_t seq, const std::string& record) override;
    std::string SetAside(Source from, const std::string& text) override;
    std::string Unavailable() const override { return unavailable_; }
    std::string PlaceName(Source) const override { return "the file"; }
    std::string Describe() const override { return "file:" + file_.string(); }

private:
    std::filesystem::path dir_, file_;
    engine::Log& log_;
    std::string unavailable_;
};

}  // namespace webstore
