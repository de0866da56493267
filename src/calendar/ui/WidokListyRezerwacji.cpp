#include "calendar/ui/WidokListyRezerwacji.h"

#include "data/util/Daty.h"

#include <QtCore/QLocale>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTableView>

#include "data/widgets/DataSetModel.h"

#include <algorithm>

namespace listy {

namespace {

/// Paints cells without the style's selection, so the model's colours of the selected row show.
class BezZaznaczenia : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& opcje, const QModelIndex& i) const override
    {
        QStyleOptionViewItem o(opcje);
        o.state &= ~QStyle::State_Selected;
        QStyledItemDelegate::paint(p, o, i);
    }
};

}  // namespace

QDateEdit* NowaData(QWidget* rodzic)
{
    auto* d = Nazwany(new QDateEdit(rodzic), "DateTimePickerDataRez");
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    return d;
}

QPushButton* NowyPrzyciskFiltra(QWidget* rodzic)
{
    auto* b = Nazwany(new QPushButton(rodzic), "AdvGlowButton5");
    b->setIcon(rodzic->style()->standardIcon(QStyle::SP_DialogResetButton));
    b->setToolTip(QStringLiteral("Usuń filtr"));
    return b;
}

QTableView* NowaSiatka(QWidget* rodzic)
{
    auto* s = Nazwany(new QTableView(rodzic), "DBAdvGridNabywcy");
    s->setSelectionBehavior(QAbstractItemView::SelectRows);
    s->setSelectionMode(QAbstractItemView::SingleSelection);
    s->setEditTriggers(QAbstractItemView::NoEditTriggers);
    s->setContextMenuPolicy(Qt::CustomContextMenu);
    s->setSortingEnabled(false);  // the query sorts
    s->verticalHeader()->setDefaultSectionSize(22);
    s->verticalHeader()->setFixedWidth(20);
    s->horizontalHeader()->setSectionsClickable(true);
    s->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    return s;
}

void PodlaczSiatke(QTableView* siatka, mir::DataSetModel* model, std::initializer_list<int> szerokosci,
                   bool wlasneZaznaczenie)
{
    siatka->setModel(model);
    if (wlasneZaznaczenie)
        siatka->setItemDelegate(new BezZaznaczenia(siatka));
    // The widths are those of the description's narrower font: scaled to the grid's, and never narrower
    // than the column's title.
    QHeaderView* naglowek = siatka->horizontalHeader();
    const double skala = std::max(1.0, siatka->fontMetrics().averageCharWidth() / 5.0);
    const int zapas = 2 * naglowek->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, naglowek) + 12;
    int i = 0;
    for (int w : szerokosci) {
        const QString tytul = model->headerData(i, Qt::Horizontal).toString();
        naglowek->resizeSection(i, std::max(int(w * skala), naglowek->fontMetrics().horizontalAdvance(tytul) + zapas));
        ++i;
    }
    QObject::connect(siatka->selectionModel(), &QItemSelectionModel::currentRowChanged, siatka,
                     [siatka, model](const QModelIndex& biezacy) {
                         if (biezacy.isValid())
                             model->SetCurrentRow(biezacy.row());
                         siatka->viewport()->update();
                     });
    QObject::connect(model, &mir::DataSetModel::currentRowChanged, siatka, [siatka, model](int wiersz) {
        if (wiersz >= 0 && siatka->currentIndex().row() != wiersz)
            siatka->setCurrentIndex(model->index(wiersz, 0));
        siatka->viewport()->update();
    });
    QObject::connect(model, &QAbstractItemModel::modelReset, siatka, [siatka, model] {
        const int w = model->CurrentRow();
        if (w >= 0)
            siatka->setCurrentIndex(model->index(w, 0));
    });
}

void ZmiescTeksty(QTableView* siatka, int kolumna, const QStringList& wzory)
{
    const QFontMetrics fm(siatka->font());
    int tekst = 0;
    for (const QString& w : wzory)
        tekst = std::max(tekst, fm.horizontalAdvance(w));
    // The delegate keeps a focus margin on each side of the text and the grid line takes a pixel; a little
    // more is left so that a font rounding differently still keeps the text whole.
    const int margines = siatka->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, siatka) + 1;
    const int szerokosc = tekst + 2 * margines + 1 + 6;
    QHeaderView* naglowek = siatka->horizontalHeader();
    if (naglowek->sectionSize(kolumna) < szerokosc)
        naglowek->resizeSection(kolumna, szerokosc);
}

QStringList WzoryKrotkiejDaty()
{
    QStringList w;
    for (int m = 1; m <= 12; ++m)
        w << FormatDaty(QDate(2000, m, 28), QStringLiteral("dd MMM yyyy"));
    return w;
}

QStringList WzoryPrzedzialuGodzin()
{
    // Digits of one width in most fonts, but not all: each digit in every place.
    QStringList w;
    for (char c = '0'; c <= '9'; ++c)
        w << QString(QStringLiteral("00:00 - 00:00")).replace(QLatin1Char('0'), QLatin1Char(c));
    return w;
}

}  // namespace listy
