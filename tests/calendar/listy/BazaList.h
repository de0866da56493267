#pragma once
// The reservation lists over a real database: two stations, reservations put in by plain SQL, the editors
// and the other neighbours faked, messages and questions recorded, today fixed.
#include <QtCore/QDate>
#include <QtCore/QStringList>

#include "calendar/edytory/BazaEdytorow.h"
#include "data/util/RezCustoms.h"
#include "data/stanowiska/Stanowiska.h"

#include <QtGui/QFontMetrics>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTableView>

namespace listy_test {

inline const QDate kDzis(2026, 3, 10);

class BazaList : public edytory_test::BazaEdytorow {
protected:
    void SetUp() override
    {
        BazaEdytorow::SetUp();
        if (HasFatalFailure())
            return;
        poprzednieKolory = mir::RezCustoms();
        for (int i = 0; i < 3; ++i)
            mir::RezCustoms().Pozycja(i).nazwa = QStringLiteral("Rodzaj %1").arg(i + 1);
        mir::RezCustoms().Pozycja(0).kolor = 0x00AA11;
        ListaWszystkichStanowisk.Wyczysc();
        for (int id : {1, 2}) {
            MirStanowisko st;
            st.IDST = id;
            st.NAZWA = QStringLiteral("Gabinet %1").arg(id);
            st.max_poz = id == 2 ? 10 : 1;
            ListaWszystkichStanowisk.Dodaj(st);
        }
    }

    void TearDown() override
    {
        ListaWszystkichStanowisk.Wyczysc();
        mir::RezCustoms() = poprzednieKolory;
        BazaEdytorow::TearDown();
    }

    struct Rez {
        int stanowisko = 1;
        QString od, doo;  // "yyyy-MM-dd HH:mm:ss"
        QString temat;
        int status = 0;
        int pacjent = 0;
        int internet = 0;
        QString imie, nazwisko, jednostka, telefon, email;
        int img = 0;
        QString notatki = QStringLiteral("Porada");
        int cena = 100;
    };

    int Rezerwacja(const Rez& r)
    {
        static int klucz = 0;
        E(QStringLiteral("insert into Schedules (KEYFIELD, ID_STANOWISKA, ID_PACJENTA, STARTTIME, ENDTIME, SUBJECT, "
                         "NOTES, status, Cena, REZ_I, REZ_I_IMIE, REZ_I_NAZ, REZ_I_MSC, REZ_I_TEL, REZ_I_MAIL, IMG, "
                         "typ_rezerwacji) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,0)"),
          {QStringLiteral("{k-%1}").arg(++klucz), r.stanowisko, r.pacjent, r.od, r.doo, r.temat, r.notatki, r.status,
           r.cena, r.internet, r.imie, r.nazwisko, r.jednostka, r.telefon, r.email, r.img});
        return int(db().LastInsertId());
    }

    RezCustomsList poprzednieKolory;
};

/// The cells of `kolumny` (1-based) whose text the grid cuts: the item delegate leaves the text its cell's
/// width less a focus margin on each side and the grid line, and elides what does not fit there.
inline QStringList UcieteKomorki(QTableView* siatka, std::initializer_list<int> kolumny)
{
    QStringList uciete;
    const QFontMetrics fm(siatka->font());
    const int margines = siatka->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, siatka) + 1;
    auto* m = siatka->model();
    for (int k : kolumny) {
        const int miejsce = siatka->columnWidth(k - 1) - 2 * margines - 1;
        for (int w = 0; w < m->rowCount(); ++w) {
            const QString t = m->index(w, k - 1).data().toString();
            if (fm.elidedText(t, Qt::ElideRight, miejsce) != t)
                uciete << QStringLiteral("%1/%2: %3").arg(k).arg(w).arg(t);
        }
    }
    return uciete;
}

}  // namespace listy_test
