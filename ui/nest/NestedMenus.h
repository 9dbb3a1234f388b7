// While a dialog runs modally, the toolkit layer answers no menu of a window that is not itself a
// dialog: it drops the item's choice and its shortcut key, so the menu bar, the shortcut keys and
// the popup menus of a window nested above a modal dialog (the script editor over the macro
// editor) would do nothing. A menu connected here sends its commands in exactly that case, as
// the toolkit layer sends them otherwise.
#pragma once

class wxMenu;
class wxMenuBar;
class wxMenuItem;

// Every item of the menu and of its sub-menus; a popup menu before it is shown.
void ConnectNestedMenu(wxMenu& menu);
// One item that is not a sub-menu.
void ConnectNestedMenuItem(wxMenuItem& item);
void ConnectNestedMenuBar(wxMenuBar& menuBar);
