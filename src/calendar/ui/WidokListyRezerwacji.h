#pragma once
// What the two reservation lists share on screen: named controls, the filter-reset button, the date picker and
// the grid over a cursor model with the grid's current row and the cursor's kept in step.
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <initializer_list>

class QDateEdit;
class QPushButton;
class QTableView;
class QWidget;

namespace mir {
class DataSetModel;
}

namespace listy {

template <class T>
T* Nazwany(T* o, const char* nazwa)
{
    o->setObjectName(QString::fromLatin1(nazwa));
    return o;
}

/// DateTimePickerDataRez: a date with its pop-up calendar.
QDateEdit* NowaData(QWidget* rodzic);
/// AdvGlowButton5, whose hint is "Usuń filtr".
QPushButton* NowyPrzyciskFiltra(QWidget* rodzic);
/// DBAdvGridNabywcy: whole rows selected, read-only, sized columns, a narrow fixed column, a pop-up menu.
QTableView* NowaSiatka(QWidget* rodzic);
/// Shows `model` in `siatka` with the columns' widths; the grid's current row follows the cursor's and the
/// other way round. With `wlasneZaznaczenie` the model paints the selected row itself.
void PodlaczSiatke(QTableView* siatka, mir::DataSetModel* model, std::initializer_list<int> szerokosci,
                   bool wlasneZaznaczenie);
/// Widens column `kolumna` (0-based) of `siatka` so that the widest of `wzory`, texts of the column's
/// fixed format, shows whole in the grid's font; a wider column stays as it is.
void ZmiescTeksty(QTableView* siatka, int kolumna, const QStringList& wzory);
/// The widest texts of the short Polish date "dd mmm yyyy" and of the time range "HH:mm - HH:mm".
QStringList WzoryKrotkiejDaty();
QStringList WzoryPrzedzialuGodzin();

}  // namespace listy
