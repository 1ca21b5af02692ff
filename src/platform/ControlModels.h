#pragma once
// The models of the windows' controls as plain data: menu items with their
// check marks, labels, text boxes, scroll bars, check boxes, buttons, lists
// and the windows themselves. The core changes them; the front end's widgets
// only mirror them (each control calls its Changed hook after a change) and
// forward user events back.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace nibbet {

// An RGB colour, 0x00RRGGBB.
using Rgb = uint32_t;
constexpr Rgb MakeRgb(int r, int g, int b) {
  return (static_cast<Rgb>(r) << 16) | (static_cast<Rgb>(g) << 8) | static_cast<Rgb>(b);
}

// The standard 16-colour palette, by colour number.
constexpr Rgb QbColor(int n) {
  constexpr Rgb table[16] = {MakeRgb(0, 0, 0),       MakeRgb(0, 0, 128),     MakeRgb(0, 128, 0),
                             MakeRgb(0, 128, 128),   MakeRgb(128, 0, 0),     MakeRgb(128, 0, 128),
                             MakeRgb(128, 128, 0),   MakeRgb(192, 192, 192), MakeRgb(128, 128, 128),
                             MakeRgb(0, 0, 255),     MakeRgb(0, 255, 0),     MakeRgb(0, 255, 255),
                             MakeRgb(255, 0, 0),     MakeRgb(255, 0, 255),   MakeRgb(255, 255, 0),
                             MakeRgb(255, 255, 255)};
  return table[n & 15];
}

// Something a widget mirrors. The mirror installs OnChanged; the core calls
// Changed() after it has changed the control.
struct Control {
  std::function<void()> OnChanged;
  void Changed() const {
    if (OnChanged) OnChanged();
  }
};

struct MenuItem : Control {
  std::string Name;      // control name, e.g. "mnew"
  std::string Caption;   // with & mnemonics
  std::string Shortcut;  // "F2", "Shift+F3", "Ctrl+X" or ""; alternatives apart by "; "
  bool Checked = false;
  bool Visible = true;
  bool Enabled = true;
  bool Separator = false;
  std::function<void()> Click;  // the command; empty for submenus and items whose command is not built
  std::vector<std::unique_ptr<MenuItem>> Items;  // submenu items, in order

  MenuItem& Add(std::string name, std::string caption, std::string shortcut = {});
  MenuItem* Find(const std::string& name);
  // The item (this one or below) whose shortcuts include shortcut ("F2",
  // "Shift+F3"); nullptr for none or "".
  MenuItem* FindShortcut(const std::string& shortcut);
  // The check mark of the item with this control name (false when there is
  // none): the live value of the game's options.
  bool IsChecked(const std::string& name) {
    const MenuItem* item = Find(name);
    return item && item->Checked;
  }
  // Runs the command of the item with this control name as a click on it;
  // false when there is no such item.
  bool Run(const std::string& name);
  void SetChecked(bool on) {
    if (Checked != on) {
      Checked = on;
      Changed();
    }
  }
  void SetCaption(const std::string& caption) {
    if (Caption != caption) {
      Caption = caption;
      Changed();
    }
  }
  void SetEnabled(bool on) {
    if (Enabled != on) {
      Enabled = on;
      Changed();
    }
  }
};

enum class TextAlign { Left, Center, Right };

struct Label : Control {
  std::string Name;
  std::string Caption;
  bool Visible = true;
  int Left = 0, Top = 0, Width = 0, Height = 0;  // pixels, in the parent's coordinates
  Rgb ForeColor = 0;
  Rgb BackColor = MakeRgb(192, 192, 192);
  bool Transparent = false;
  bool WordWrap = false;
  bool Bold = false;
  double FontSize = 8.25;  // points
  std::string FontName = "Comic Sans MS";
  TextAlign Align = TextAlign::Left;
  // A small marker after the text, in its colour: the game waits for a key.
  bool Cue = false;

  void SetCaption(const std::string& caption) {
    if (Caption != caption) {
      Caption = caption;
      Changed();
    }
  }
  void SetVisible(bool on) {
    if (Visible != on) {
      Visible = on;
      Changed();
    }
  }
  void SetForeColor(Rgb c) {
    if (ForeColor != c) {
      ForeColor = c;
      Changed();
    }
  }
};

// A one-line text box. Its Change handler runs after every change of the
// text, whether the core set it or the user typed it.
struct TextBox : Control {
  std::string Name;
  std::string Text;
  int Left = 0, Top = 0, Width = 0, Height = 0;  // pixels, in the parent's coordinates
  std::function<void()> Change;

  // The core sets the text: the mirror shows it, then Change runs.
  void SetText(const std::string& text) {
    if (Text == text) return;
    Text = text;
    Changed();
    if (Change) Change();
  }
  // The user edited the text in the widget, which shows it already.
  void Edited(const std::string& text) {
    if (Text == text) return;
    Text = text;
    if (Change) Change();
  }
};

// A scroll bar. Its Change handler runs after every change of the value
// (set by the core, dragged or stepped by the user).
struct ScrollBar : Control {
  std::string Name;
  int Left = 0, Top = 0, Width = 0, Height = 0;  // pixels, in the parent's coordinates
  int Min = 0, Max = 32767;
  int SmallChange = 1, LargeChange = 1;
  int Value = 0;
  std::function<void()> Change;

  // The value, brought within Min..Max.
  void SetValue(int value) {
    value = value < Min ? Min : (value > Max ? Max : value);
    if (Value == value) return;
    Value = value;
    Changed();
    if (Change) Change();
  }
  void SetMax(int max) {
    if (Max == max) return;
    Max = max;
    Changed();
    if (Value > Max) SetValue(Max);
  }
};

// A check box. Its Click handler runs after every change of the value,
// whether the core set it or the user clicked it, so a handler that must
// tell the two apart keeps its own flag while the core sets boxes.
struct CheckBox : Control {
  std::string Name;
  std::string Caption;  // with & mnemonics
  int Left = 0, Top = 0, Width = 0, Height = 0;  // pixels, in the parent's coordinates
  std::string FontName = "Arial";
  double FontSize = 8;  // points
  bool Value = false;
  std::function<void()> Click;

  // The core sets the value: the mirror shows it, then Click runs.
  void SetValue(bool on) {
    if (Value == on) return;
    Value = on;
    Changed();
    if (Click) Click();
  }
  // The user clicked the box in the widget, which shows the new state already.
  void Clicked(bool on) {
    if (Value == on) return;
    Value = on;
    if (Click) Click();
  }
};

// A push button.
struct CommandButton : Control {
  std::string Name;
  std::string Caption;  // with & mnemonics
  int Left = 0, Top = 0, Width = 0, Height = 0;  // pixels, in the parent's coordinates
  std::string FontName = "Arial";
  double FontSize = 8;  // points
  std::function<void()> Click;
};

// A list of lines to pick from. DblClick runs with the line's index (from 0)
// when the user double-clicks it.
struct ListBox : Control {
  std::string Name;
  int Left = 0, Top = 0, Width = 0, Height = 0;  // pixels, in the parent's coordinates
  std::string FontName = "Arial";
  double FontSize = 8;  // points
  std::vector<std::string> Items;
  std::function<void(int)> DblClick;

  void SetItems(std::vector<std::string> items) {
    if (Items == items) return;
    Items = std::move(items);
    Changed();
  }
};

// A table of texts under column headers, one row picked. The core fills and
// orders the rows (it knows which columns hold numbers); the mirror shows
// them with an arrow on the column they are sorted by, and hands back the
// row the user picks (Select), a click on a column's header (ColumnClick)
// and a row's double-click or Enter (DblClick), each by index from 0.
struct TableBox : Control {
  std::string Name;
  std::vector<std::string> Columns;
  std::vector<TextAlign> Aligns;  // by column; Left where none is given
  std::vector<std::vector<std::string>> Rows;
  int Selected = -1;    // -1: none
  int SortColumn = -1;  // -1: in the order the core listed them
  bool SortDescending = false;
  std::function<void(int)> ColumnClick;
  std::function<void(int)> DblClick;

  // The core shows new rows, their order and the row picked.
  void SetRows(std::vector<std::vector<std::string>> rows, int selected, int sortColumn, bool descending) {
    if (Rows == rows && Selected == selected && SortColumn == sortColumn && SortDescending == descending) return;
    Rows = std::move(rows);
    Selected = selected;
    SortColumn = sortColumn;
    SortDescending = descending;
    Changed();
  }
  // The user picked a row in the widget, which shows it already.
  void Select(int row) { Selected = row >= 0 && row < static_cast<int>(Rows.size()) ? row : -1; }
};

// A top-level window as the core sees it.
struct WindowState : Control {
  std::string Caption;
  bool Visible = false;
  bool Minimised = false;  // reported by the front end through SetMinimised
  int ClientWidth = 0;   // the game's own pixels
  int ClientHeight = 0;
  int Zoom = 1;          // whole-number scale of the client area on the screen
  bool FullScreen = false;
  // Where the window stood (frame's top left on its screen), reported by the
  // front end; Left < 0: nowhere yet.
  int Left = -1, Top = -1;
  std::string Screen;

  // Told once, the first time the window is shown.
  std::function<void()> OnFirstShown;
  // Told after the window was minimised or came back.
  std::function<void()> OnMinimisedChanged;

  void SetMinimised(bool on) {
    if (Minimised == on) return;
    Minimised = on;
    if (OnMinimisedChanged) OnMinimisedChanged();
  }

  void SetVisible(bool on) {
    if (Visible != on) {
      Visible = on;
      Changed();
      if (on && OnFirstShown) std::exchange(OnFirstShown, nullptr)();
    }
  }
};

}  // namespace nibbet
