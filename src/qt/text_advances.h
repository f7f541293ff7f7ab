#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <array>

class QPaintDevice;

namespace tav::qt {

// The width of a line from the advances of its characters, without shaping it: enough to align
// and to see whether it fits, and half the cost of measuring every value of a long listing.
class Advances {
  public:
    Advances(const QFont& font, QPaintDevice* device) : metrics_(font, device) { latin_.fill(-1); }

    qreal ascent() const { return metrics_.ascent(); }
    qreal width(const QString& text) {
        qreal sum = 0;
        for (QChar c : text) {
            if (c.unicode() >= latin_.size()) {
                sum += metrics_.horizontalAdvance(c);
                continue;
            }
            qreal& advance = latin_[c.unicode()];
            if (advance < 0) advance = metrics_.horizontalAdvance(c);
            sum += advance;
        }
        return sum;
    }

  private:
    QFontMetricsF metrics_;
    std::array<qreal, 256> latin_;
};

}  // namespace tav::qt
