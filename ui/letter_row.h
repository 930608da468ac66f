#pragma once

// A row of letter tiles. It paints under the tiles what their looks spill
// beyond their rectangles, the squares' shadows, and screen readers meet it as
// one text object: its accessible name, its letters as its text (and value),
// and, for a row that counts matches, a description of how many letters match
// and where the row differs.

#include <QElapsedTimer>
#include <QList>
#include <QRgb>
#include <QWidget>
#include <optional>
#include <vector>

#include "ui/zoomable.h"

class LetterTile;

class LetterRow : public QWidget, public Zoomable {
  Q_OBJECT

 public:
  explicit LetterRow(QWidget* parent = nullptr);

  // Creates a tile at `geometry`, given in the coordinates of the row's
  // parent, above the tiles created before it.
  LetterTile* add_tile(const QRect& geometry);
  QList<LetterTile*> tiles() const;

  // Shapes the row around the looks of its tiles, shadows included, keeping
  // each tile where it stands in the row's parent. Call it once the tiles
  // are styled.
  void hold_tiles();

  // Places and zooms every tile as at zoom from where add_tile placed it,
  // and shapes the row around them again.
  void set_zoom(qreal zoom) override;

  // The tiles' letters from left to right, a blank for an empty tile; empty
  // while every tile is.
  QString text() const;

  // From now on, a tile whose square shows `colour` counts as a match.
  void count_matches_of(QRgb colour);

  // For a row that counts matches: "Empty" while every tile is, else how many
  // letters match and the positions (1 to 28) that differ, "25 of 28 match;
  // positions 3, 9 and 20 differ". Empty for a row that does not count them.
  QString description() const;

  // Tells screen readers what changed of the letters and the description,
  // once the events in hand have been handled and at most four times a
  // second: a run changes them far more often than anyone can listen. Each
  // tile calls it when its look changes.
  void content_changed();

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  std::optional<QRgb> match_colour_;
  std::vector<QRect> tile_places_;  // as given to add_tile, in the order of tiles()
  bool change_pending_ = false;
  QString told_text_;  // what screen readers were last told of
  QString told_description_;
  QElapsedTimer told_;  // since screen readers were last told
};
