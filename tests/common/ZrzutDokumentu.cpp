#include "common/ZrzutDokumentu.h"

#include "print/StylWydruku.h"

#include <QtGui/QTextDocument>
#include <QtGui/QTextFrame>
#include <QtGui/QTextTable>

namespace wspolne {

namespace {

QString Akapit(const QTextBlock& b)
{
    QString linia = QStringLiteral("¶%1").arg(b.blockFormat().intProperty(mir::druk::NumerStyluAkapitu));
    bool tekst = false;
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (!f.isValid())
            continue;
        tekst = true;
        linia += QStringLiteral(" %1\"%2\"").arg(f.charFormat().intProperty(mir::druk::NumerStyluTekstu)).arg(f.text());
    }
    if (!tekst)
        linia += QStringLiteral(" %1\"\"").arg(b.charFormat().intProperty(mir::druk::NumerStyluTekstu));
    return linia;
}

QChar Krawedz(const QTextTableCellFormat& f, QTextFormat::Property p, QChar litera)
{
    if (!f.hasProperty(p))
        return QLatin1Char('.');
    return f.doubleProperty(p) > 0 ? litera : QLatin1Char('-');
}

}  // namespace

QStringList ZrzutTabeli(QTextTable* t)
{
    QStringList linie;
    QString naglowek = QStringLiteral("tabela %1×%2 szer").arg(t->rows()).arg(t->columns());
    const QList<QTextLength> szerokosci = t->format().columnWidthConstraints();
    for (int k = 0; k < t->columns(); ++k) {
        const QTextLength l = szerokosci.value(k);
        naglowek += l.type() == QTextLength::FixedLength ? QStringLiteral(" %1").arg(l.rawValue()) : QStringLiteral(" -");
    }
    linie << naglowek;
    for (int w = 0; w < t->rows(); ++w)
        for (int k = 0; k < t->columns(); ++k) {
            const QTextTableCell c = t->cellAt(w, k);
            if (c.row() != w || c.column() != k)
                continue;  // covered by a span
            QString linia = QStringLiteral("[%1,%2]").arg(w).arg(k);
            if (c.rowSpan() > 1 || c.columnSpan() > 1)
                linia += QStringLiteral(" %1×%2").arg(c.rowSpan()).arg(c.columnSpan());
            const QTextTableCellFormat f = c.format().toTableCellFormat();
            linia += QLatin1Char(' ');
            linia += Krawedz(f, QTextFormat::TableCellTopBorder, QLatin1Char('G'));
            linia += Krawedz(f, QTextFormat::TableCellBottomBorder, QLatin1Char('D'));
            linia += Krawedz(f, QTextFormat::TableCellLeftBorder, QLatin1Char('L'));
            linia += Krawedz(f, QTextFormat::TableCellRightBorder, QLatin1Char('P'));
            QStringList akapity;
            for (auto it = c.begin(); !it.atEnd(); ++it)
                if (it.currentBlock().isValid())
                    akapity << Akapit(it.currentBlock());
            linie << linia + QLatin1Char(' ') + akapity.join(QStringLiteral(" | "));
        }
    return linie;
}

QStringList ZrzutDokumentu(QTextDocument& d)
{
    QStringList linie;
    for (auto it = d.rootFrame()->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* ramka = it.currentFrame()) {
            if (auto* t = qobject_cast<QTextTable*>(ramka))
                linie << ZrzutTabeli(t);
        } else if (it.currentBlock().isValid()
                   && !it.currentBlock().blockFormat().boolProperty(mir::druk::Zastepczy)) {
            linie << Akapit(it.currentBlock());
        }
    }
    return linie;
}

}  // namespace wspolne
