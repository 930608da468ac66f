#pragma once

// A row of letter tiles. It paints under the tiles what their looks spill
// beyond their rectangles, the squares' shadows, and screen readers meet it as
// one text: its accessible name, its letters as its value, and as its
// description the letters and, for a row that counts matches, how many of
// its letters match.

#include <QList>
#include <QRgb>
#include <QWidget>
#include <optional>

class LetterTile;

class LetterRow : public QWidget {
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

  // The tiles' letters from left to right, a blank for an empty tile; empty
  // while every tile is.
  QString text() const;

  // From now on, a tile whose square shows `colour` counts as a match.
  void count_matches_of(QRgb colour);

  // The tiles that match; nothing for a row that does not count them.
  std::optional<int> match_count() const;

  // text(), or "Empty", followed for a row that counts matches by how many
  // do: "MXTHINKS IT IS LIKE A VORLIX, 27 of 28 letters match".
  QString description() const;

  // Tells screen readers that the letters or colours changed, once the
  // events in hand have been handled. Each tile calls it when its look
  // changes.
  void content_changed();

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  std::optional<QRgb> match_colour_;
  bool change_pending_ = false;
};
