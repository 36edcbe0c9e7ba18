// The one "Settings" page: a row per choice the player keeps (sound, free tiles, index
// marks, high contrast, reduced motion, the size of texts and buttons), built from one table
// that the page, its layout and the tests read. The menu and the pause panel open the same
// page over themselves; a choice is stored the moment it is tapped and said through the
// announcer. What each choice does is up to the code that reads its key; the page only keeps
// and shows it.
#pragma once

#include "engine/Component.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class SettingsStore;
class World;
}

namespace settingspage {

struct Choice {
    int value;            // as stored under the row's key
    const char* caption;  // catalogue msgid of what the row's button shows
};

struct Row {
    const char* name;     // the row's object: "Row" + name, its button "Row" + name + "/Choice"
    const char* caption;  // catalogue msgid
    std::string (*key)();
    std::vector<Choice> choices;  // in the order a tap steps through them
    std::size_t fallback;         // the choice a stored value none of them has reads as
    int missing = 0;              // what a store without the key reads as
};

// Every row of the page, top to bottom.
const std::vector<Row>& Rows();
const Row* RowNamed(const std::string& name);

// Reading and stepping a row's stored value.
std::size_t ChoiceOf(const Row& row, int stored);
int Stored(engine::SettingsStore& s, const Row& row);
// Stores the choice after the current one (the first after the last) and returns it.
const Choice& StepOn(engine::World& w, const Row& row);

// What the help says of the page (catalogue msgid).
extern const char* const kHelpText;

// The page: hidden until Open, closed by its Done button or Close (Escape, a back key, as
// the screen that opened it decides). onClose lets that screen show the choices again.
class Page : public engine::Component {
public:
    void Open();
    void Close();
    bool IsOpen() const;
    // Shows every row's choice as stored now.
    void Refresh();
    std::function<void()> onClose;
    // A tap on a row's button.
    void OnRow(const Row& row);
    float KeyBusyTime = 0.0f;
    void Update() override;
};

// Builds the page under parent on a canvas of its own, drawn over the canvases below
// sortOrder; returns the page's root ("SettingsPage"), hidden.
Page* BuildPage(engine::World& w, engine::GameObject* parent, int sortOrder);

}  // namespace settingspage
