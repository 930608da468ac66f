#pragma once

// A chart as it is saved to a file: under a title that says what it shows,
// on its own background to the edge, without the rounded card and the margin
// around it that the window draws, at twice the screen's density, sharp on a
// projector and in print.

#include <QImage>
#include <QString>
#include <functional>

class QChart;
class QPainter;

// A picture of content_size pixels drawn by draw (with painter in pixels, its
// origin at the content's top-left corner), under title, one centred bold
// line for each line of title, on white, at 2 x screen_ratio device pixels
// per pixel (screen_ratio: the screen's own).
QImage titled_picture(QSize content_size, const QString& title, qreal screen_ratio,
                      const std::function<void(QPainter&)>& draw);

// chart at size under title, as titled_picture; the chart is as it was after.
QImage chart_picture(QChart& chart, QSizeF size, const QString& title, qreal screen_ratio);
