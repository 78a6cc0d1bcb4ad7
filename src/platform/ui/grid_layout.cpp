// GridLayoutGroup: equal cells filled row by row (or column by column) from a corner.
#include <algorithm>
#include <cmath>

#include "platform/ui/ui.h"

namespace platform::ui {
namespace {

// Places a container's child rects in a grid of equal cells. GridSize() derives the column and row
// counts from the child count, the container's rect and the constraint. Arrange() then uses those
// counts to turn each child's index into a cell and write its anchors, size and position. Both
// take their children from LaidOutChildren(), so inactive objects and objects without a
// RectTransform use no cell and the rest close up.
std::vector<RectTransform*> LaidOutChildren(const Transform& t) {
  std::vector<RectTransform*> out;
  for (Transform* child : t.children())
    if (child->gameObject().activeSelf())
      if (auto* rt = child->gameObject().GetComponent<RectTransform>()) out.push_back(rt);
  return out;
}

// Relies on the anchor values running in rows of three, left to right. Value 5 is column 2 and row
// 1, giving fractions 1.0 across and 0.5 down.
float AlignFractionX(TextAnchor a) {
  int column = static_cast<int>(a) % 3;
  return column * 0.5f;
}
float AlignFractionY(TextAnchor a) {
  int row = static_cast<int>(a) / 3;
  return row * 0.5f;
}

}  // namespace

glm::ivec2 GridLayoutGroup::GridSize() {
  int n = static_cast<int>(LaidOutChildren(transform()).size());
  auto* rt = gameObject().GetComponent<RectTransform>();
  UiRect r = rt ? rt->rect() : UiRect{};
  int cols = 1, rows = 1;
  // n cells need only n-1 gaps, so one gap is added to the space before dividing: width 320, cell
  // 100 and gap 10 give 330/110 = 3. The 0.001 keeps an exact fit from rounding down to 2.
  auto fitting = [](float available, float cell, float gap) {
    return std::max(1, static_cast<int>(std::floor((available + gap + 0.001f) / std::max(1e-3f, cell + gap))));
  };
  int count = std::max(1, constraintCount);
  switch (constraint) {
    case GridConstraint::FixedColumnCount:
      cols = count;
      // Rounds up, so 7 children in 3 columns need 3 rows.
      rows = std::max(1, (n + cols - 1) / cols);
      break;
    case GridConstraint::FixedRowCount:
      rows = count;
      cols = std::max(1, (n + rows - 1) / rows);
      break;
    case GridConstraint::Flexible:
      if (startAxis == Axis::Horizontal) {
        cols = fitting(r.width - padding.x - padding.z, cellSize.x, spacing.x);
        rows = std::max(1, (n + cols - 1) / cols);
      } else {
        rows = fitting(r.height - padding.y - padding.w, cellSize.y, spacing.y);
        cols = std::max(1, (n + rows - 1) / rows);
      }
      break;
  }
  return {cols, rows};
}

void GridLayoutGroup::Arrange() {
  auto* self = gameObject().GetComponent<RectTransform>();
  if (!self) return;
  std::vector<RectTransform*> children = LaidOutChildren(transform());
  if (children.empty()) return;
  glm::ivec2 grid = GridSize();
  int n = static_cast<int>(children.size());
  // Cells actually used along each axis (a part-filled grid aligns by what it fills).
  int usedCols = startAxis == Axis::Horizontal ? std::min(grid.x, n) : grid.x;
  int usedRows = startAxis == Axis::Vertical ? std::min(grid.y, n) : grid.y;
  // Two children in a four-column horizontal grid are measured as two columns, so centring treats
  // them as a pair.
  glm::vec2 required(usedCols * cellSize.x + (usedCols - 1) * spacing.x,
                     usedRows * cellSize.y + (usedRows - 1) * spacing.y);
  UiRect r = self->rect();
  glm::vec2 available(r.width - padding.x - padding.z, r.height - padding.y - padding.w);
  // When the cells need more room than there is, the difference is negative and centred content
  // spills out equally on both sides.
  glm::vec2 start(padding.x + (available.x - required.x) * AlignFractionX(childAlignment),
                  padding.y + (available.y - required.y) * AlignFractionY(childAlignment));
  bool right = startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight;
  bool lower = startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight;
  for (int i = 0; i < n; ++i) {
    int x, y;
    if (startAxis == Axis::Horizontal) {
      x = i % grid.x;
      y = i / grid.x;
    } else {
      y = i % grid.y;
      x = i / grid.y;
    }
    // Mirrors within the used cells only, so a short single row stays inside the block that was
    // aligned.
    if (right) x = usedCols - 1 - x;
    if (lower) y = usedRows - 1 - y;
    RectTransform* child = children[i];
    // Anchors must be set before SetAnchoredPosition(), which measures from them.
    child->anchorMin = child->anchorMax = glm::vec2(0);  // the top left of this rect
    child->sizeDelta = cellSize;
    glm::vec2 topLeft = start + glm::vec2(x, y) * (cellSize + spacing);
    // The position is that of the pivot, so the pivot's share of the cell is added: a corner at
    // 110 with cell 100 and pivot 0.5 gives 160.
    child->SetAnchoredPosition(topLeft + child->pivot * cellSize);
  }
}

}  // namespace platform::ui
