#pragma once
// Rows of the visits summary: one row per patient and grouping key, counting one treatment episode.
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include <memory>
#include <vector>

struct RaportWizytItem {
    qint32 idStanowiska = 0;  // station of the first visit counted
    QString klucz;            // grouping text (one diagnosis code of the visit)
    qint32 idPacjenta = 0;
    qint32 liczba = 0;        // visits counted
    QDateTime ostatnia;       // latest visit counted
    QDateTime pierwsza;       // earliest visit counted
    QString tekst1, tekst2, tekst3, tekst4;  // carried from the first visit counted
};

/// The ordered rows of the summary. Rows are only ever added by DodajWizyteDoRaportu, which keeps an index
/// of them once there are more than a few, so that a long report does not search the whole list for every
/// visit.
class RaportWizytLista {
public:
    int Ilosc() const { return int(wiersze_.size()); }
    const RaportWizytItem& Pozycja(int i) const { return wiersze_.at(i); }
    const QList<RaportWizytItem>& Wiersze() const { return wiersze_; }
    void Wyczysc();
    /// Moves the rows to the end of `cel` and empties the list.
    void PrzeniesDo(std::vector<RaportWizytItem>& cel);

private:
    friend void DodajWizyteDoRaportu(RaportWizytLista&, qint32, qint32, const QDateTime&, const QString&,
                                     const QString&, const QString&, const QString&, const QString&);
    QList<RaportWizytItem> wiersze_;
    QHash<QPair<qint32, QString>, int> indeks_;
};

/// Counts one visit into the row of its patient and key: a visit six or more whole months (of 30.4375 days)
/// from the row's latest visit is not counted; any other widens the row's first/last dates and adds one.
/// Without a row for the patient and key, a new row counting this visit is appended.
void DodajWizyteDoRaportu(RaportWizytLista& wiersze, qint32 idStanowiska, qint32 idPacjenta, const QDateTime& data,
                          const QString& klucz, const QString& tekst1, const QString& tekst2, const QString& tekst3,
                          const QString& tekst4);

/// A node record of the medical-events code.
struct _NodeItem {
    qint32 liczba1 = 0;
    qint32 liczba2 = 0;
    QString tekst1;
    QString tekst2;
    qint32 liczba3 = 0;
};

/// A new node record, owned by the caller.
std::unique_ptr<_NodeItem> UtworzNodeItem(qint32 liczba1, qint32 liczba2, const QString& tekst1,
                                          const QString& tekst2, qint32 liczba3);
