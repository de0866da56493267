#pragma once
// A canvas that records what the text boxes ask of it instead of drawing: each call with its text,
// position, the font's pixel size and weight, and the rectangle (a wrapped text's clip, a white fill).
#include "reports/FormularzeUrzedowe.h"

#include <QtCore/QString>
#include <QtCore/QVector>

#include <ostream>

namespace formularze_test {

struct Wpis {
    char rodzaj;  ///< 't' one line, 'z' wrapped, 'w' white fill
    QString tekst;
    int x = 0, y = 0;
    int piksele = 0;
    bool pogrubiona = false;
    QRect prostokat;
    bool operator==(const Wpis& o) const
    {
        return rodzaj == o.rodzaj && tekst == o.tekst && x == o.x && y == o.y && piksele == o.piksele
               && pogrubiona == o.pogrubiona && prostokat == o.prostokat;
    }
};

inline void PrintTo(const Wpis& w, std::ostream* os)
{
    *os << w.rodzaj << " \"" << w.tekst.toStdString() << "\" (" << w.x << ", " << w.y << ") px " << w.piksele
        << (w.pogrubiona ? " bold" : "") << " [" << w.prostokat.left() << ", " << w.prostokat.top() << ", "
        << w.prostokat.right() << ", " << w.prostokat.bottom() << "]";
}

class PlotnoNagrywajace : public mir::raporty::PlotnoFormularza {
public:
    QVector<Wpis> wpisy;
    void Tekst(const QFont& f, int x, int y, const QString& t) override
    {
        wpisy.push_back({'t', t, x, y, f.pixelSize(), f.bold(), QRect()});
    }
    void TekstZawijany(const QFont& f, const QRect& r, const QString& t) override
    {
        wpisy.push_back({'z', t, r.x(), r.y(), f.pixelSize(), f.bold(), r});
    }
    void Wybiel(const QRect& r) override { wpisy.push_back({'w', QString(), r.x(), r.y(), 0, false, r}); }
};

}  // namespace formularze_test
