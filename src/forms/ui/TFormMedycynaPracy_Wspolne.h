/*
 * Creates Qt widgets with their object names, and for some kinds a class mark, already set, so
 * that form code only has to place them. The input builders pass through Nazwany, which returns
 * the pointer it was given. Widgets come back without a parent, so the caller must put them into a
 * layout or parent that will own them.
 */
#pragma once
// The small builders the occupational-medicine dialog's area files share.
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include <initializer_list>

namespace medycyna {

inline const QString kFormatDaty = QStringLiteral("dd-MM-yyyy");

// Returns the concrete type, so a widget can be created, named and assigned to its member in one
// expression.
template <class T>
inline T* Nazwany(T* w, const char* nazwa)
{
    w->setObjectName(QString::fromLatin1(nazwa));
    return w;
}

inline QLineEdit* Edycja(const char* nazwa)
{
    auto* e = Nazwany(new QLineEdit, nazwa);
    e->setProperty("vclClass", QStringLiteral("TAdvEdit"));
    return e;
}

inline QPlainTextEdit* Memo(const char* nazwa, int wysokosc = 46)
{
    auto* m = Nazwany(new QPlainTextEdit, nazwa);
    m->setProperty("vclClass", QStringLiteral("TMemo"));
    // Fixes both the minimum and the maximum height, so a caller that wants the memo to grow must
    // reset both.
    m->setFixedHeight(wysokosc);
    m->setTabChangesFocus(true);
    return m;
}

inline QComboBox* Lista(const char* nazwa, const QStringList& pozycje)
{
    auto* c = Nazwany(new QComboBox, nazwa);
    c->setProperty("vclClass", QStringLiteral("TAdvComboBox"));
    // Filling an empty list selects its first entry; a blank start needs setCurrentIndex(-1).
    c->addItems(pozycje);
    return c;
}

inline QComboBox* WyborDaty(const char* nazwa)
{
    return Lista(nazwa, {QStringLiteral("wybierz datę"), QStringLiteral("za rok"), QStringLiteral("za dwa lata"),
                         QStringLiteral("za trzy lata"), QStringLiteral("za cztery lata"),
                         QStringLiteral("za pięć lat")});
}

inline QRadioButton* Radio(const char* nazwa, const QString& tekst = {})
{
    return Nazwany(new QRadioButton(tekst), nazwa);
}

inline QCheckBox* Pole(const char* nazwa, const QString& tekst)
{
    return Nazwany(new QCheckBox(tekst), nazwa);
}

inline void Grupa(QObject* wlasciciel, std::initializer_list<QRadioButton*> przyciski)
{
    // Exclusive by default. The group belongs to wlasciciel and not to the buttons, so the owner
    // should live as long as they do.
    auto* g = new QButtonGroup(wlasciciel);
    for (QRadioButton* r : przyciski)
        g->addButton(r);
}

inline QLabel* Etykieta(const QString& tekst) { return new QLabel(tekst); }

// A caption over its field in a grid cell.
inline QWidget* ZPodpisem(const QString& podpis, QWidget* pole)
{
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    auto* e = Etykieta(podpis);
    e->setBuddy(pole);
    l->addWidget(e);
    l->addWidget(pole);
    return w;
}

inline QStringList RodzajeBadania()
{
    return {QStringLiteral("wstępne"), QStringLiteral("okresowe"), QStringLiteral("kontrolne")};
}

inline QStringList ZatrudnionyLubUbiegajacy()
{
    return {QStringLiteral("zatrudniony (a)"), QStringLiteral("ubiegający się o zatrudnienie")};
}

}  // namespace medycyna
