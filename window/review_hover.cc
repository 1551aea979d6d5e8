#include "window/review_window.h"

#include <string>

#include "base/failure.h"
#include "window/tcl_interp.h"

// The whole text of a cell that its column cuts, shown beside the pointer while it rests on it.

namespace {

const std::string kTip = std::string(ReviewWindow::kWindow) + ".tip";
const std::string kTipText = ReviewWindow::kHoverTipText;
// Room for the cell's padding, as the column draws it.
const int kCellPadding = 8;

}  // namespace

void ReviewWindow::build_hover_tip() {
  root_.call({"toplevel", kTip, "-background", "gray35", "-borderwidth", "1"});
  root_.call({"wm", "overrideredirect", kTip, "1"});
  root_.call({"wm", "withdraw", kTip});
  root_.call({"label", kTipText, "-background", "#ffffe0", "-justify", "left", "-wraplength",
              "480", "-padx", "4", "-pady", "2"});
  root_.call({"pack", kTipText});
  // The pointer's place within the table, for the handler; the script holds no user text.
  root_.call({"bind", kTable, "<Motion>", "set ::review_pointer [list %x %y]; review_hover"});
  root_.call({"bind", kTable, "<Leave>", "review_hover_end"});
}

void ReviewWindow::hover_cell() {
  std::string pointer = root_.get_var(kPointerVar);
  std::string x = root_.call({"lindex", pointer, "0"}), y = root_.call({"lindex", pointer, "1"});
  std::string item = root_.call({kTable, "identify", "item", x, y});
  std::string column = root_.call({kTable, "identify", "column", x, y});
  if (item.empty() || column.empty() ||
      root_.call({kTable, "identify", "region", x, y}) != "cell") {
    end_hover();
    return;
  }
  std::string text = root_.call({kTable, "set", item, column});
  int width = std::stoi(root_.call({kTable, "column", column, "-width"}));
  if (text.empty() ||
      std::stoi(root_.call({"font", "measure", table_font(), text})) + kCellPadding <= width) {
    end_hover();
    return;
  }
  root_.call({kTipText, "configure", "-text", text});
  int left = std::stoi(root_.call({"winfo", "rootx", kTable})) + std::stoi(x) + 12;
  int top = std::stoi(root_.call({"winfo", "rooty", kTable})) + std::stoi(y) + 16;
  root_.call({"wm", "geometry", kTip, "+" + std::to_string(left) + "+" + std::to_string(top)});
  root_.call({"wm", "deiconify", kTip});
  root_.call({"raise", kTip});
}

void ReviewWindow::end_hover() {
  try {
    if (root_.call({"winfo", "exists", kTip}) == "1") root_.call({"wm", "withdraw", kTip});
  } catch (const Failure&) {
  }
}
