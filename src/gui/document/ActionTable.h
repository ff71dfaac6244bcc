#pragma once

#include <vector>

namespace tavelin {

class TfGlowny;

// One command of the action list: the table from which the window builds its actions,
// menus, toolbar and key bindings. The actions exist only by their names.
struct ActionDefinition {
    const char* name;
    const char* caption;   // UTF-8
    const char* category;  // UTF-8
    const char* shortcuts; // portable key text, several separated by "; "
    bool checkable;
    void (TfGlowny::*execute)();
};

// One item of "Efekty": caption, key, the effect's number.
struct EffectItemDefinition {
    const char* caption;
    const char* shortcut;
    int tag;
};

// A menu or toolbar: items by action name; "-" is a separator, "@recent" the
// recent-files submenu, "@effects" the items of "Efekty", "@kolor1"/"@kolor2" the
// colour drop-downs.
struct MenuDefinition {
    const char* title; // UTF-8
    const char* objectName;
    std::vector<const char*> items;
};

class ActionTable {
public:
    static const std::vector<ActionDefinition>& actions();
    static const std::vector<EffectItemDefinition>& effectItems();
    static const std::vector<MenuDefinition>& menus();
    static const std::vector<const char*>& toolbar();
};

} // namespace tavelin
