#pragma once
// The cursor: a TDataSet-like query over one DbConnection.
//
// Rows are fetched lazily, in pages (the first page small, each further one doubling). Between calls no
// statement is ever left in the middle of its rows: after each page the statement is reset, which drops
// the SHARED lock, so a long patient list open on one station never blocks another station's COMMIT
// (journal mode DELETE). The next page runs the statement again. Where the list is one table's columns in
// an order of its columns (ascending), the table's integer key is added as the last order column and the
// page starts right after the last key held, as long as nothing was written to the database since the last
// page (PRAGMA data_version, and this connection's change count). Otherwise the page steps over the rows
// already held; the last of those is compared with the row held, and when the data changed underneath the
// rows held so far are read again (DataReset is emitted). Locate on a list resumed by key goes past the
// rows held reading only the searched column: the rows it passes are held by their integer key alone and
// read in full, a block at a time, the first time anything reads them (resumed after the row before the
// block, each row checked against its key; a row the data no longer has there is read by its key, a row
// gone meanwhile keeps only its key). Record positions stay as if every row had been read. In the same way
// a row inserted through the cursor is held by its key once the next one is inserted, and read again from
// its table through the list's columns when read (a loop of inserts does not hold all it wrote in full).
// RecordCount() and Last() fetch everything in
// one short read. Before a write through the cursor (Post, Delete) the remaining rows are fetched, so
// that the cursor's own change cannot shift the page boundary, except in a list resumed by key when
// nothing else was written since its last page: an update that changes none of the order's columns, or an
// insert whose new integer key the later pages pass over (the new row stays where it was inserted), goes
// to the database with the rest still unread.
//
// What a statement's columns are (types, source tables, keys) is learnt once: the table information is kept
// per connection until its schema version moves, and a query re-opened with the same SQL keeps its prepared
// statement, its columns and its field objects. Values are copied out of SQLite as they are (one packed
// byte string per row) and turned into QVariants only when read; a list opened again packs its first rows
// into the buffers of the rows it let go when it was closed.
//
// Editing works on single-table selects: the source table and its key come from SQLite's column metadata.
// Updates and deletes find the row by its primary key when the key's columns are selected (else by the old
// values of all selected columns of that table, refusing to touch more than one row). After an insert the
// new id is taken and the columns left to a default are read back by rowid (the whole row when the table
// has triggers), so the database defaults are visible; after an update the row is read back only when the
// table has triggers. Declared VARCHAR(n) lengths and INTEGER/REAL types are enforced on Post (a too-long
// text fails the post, as in Jet).
// An empty text assigned to a field is stored as NULL; NULL reads as "" or 0.
//
// Several stations write the same rows. In the edit state an assignment is compared with the row as read
// (after the field's conversion): the value it already held marks nothing changed, and setting a field back
// unmarks it. Post writes only the changed columns, and only while each still holds its value as read (they
// are in the WHERE beside the key, compared exactly). When the row no longer matches it is read by its key:
// gone, WierszUsuniety is thrown; else KonfliktZapisu names each changed field another station changed too,
// with its value now. Nothing is written then, the cursor stays in the edit state with what was typed, and the
// row as read takes those fields' values now, so that a Post after the user has seen them applies the change.
//
// AfterScroll fires after Open and after every move to another row, not while controls are disabled;
// EnableControls fires it once if the row changed meanwhile. A detail query (SetMasterSource) takes its
// parameters from the master's fields of the same name and is re-opened whenever the master moves.
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <functional>
#include <memory>
#include <optional>

#include "data/db/DbConnection.h"

namespace mir {

/// A field another station changed meanwhile, with its value now: `pole` is the field's label in the window
/// (the column's name where it has none), `tekst` the value as the window shows it, where the stored form is
/// not for the user's eyes (the patient's notes in their sections), `kolumna` the column.
struct ZmienionePole {
    QString pole;
    QVariant wartosc;
    std::optional<QString> tekst = std::nullopt;
    QString kolumna = QString();
};

/// A save found fields it changes changed at another station since they were read; nothing was written.
class KonfliktZapisu : public DbError {
public:
    explicit KonfliktZapisu(QList<ZmienionePole> pola);
    const QList<ZmienionePole>& Pola() const { return m_pola; }

private:
    QList<ZmienionePole> m_pola;
};

/// A save found its row deleted at another station since it was read.
class WierszUsuniety : public DbError {
public:
    WierszUsuniety();
};

/// A text longer than its field holds (the column's declared size, or a limit of the window's own below it);
/// nothing was written. The message names the field and both lengths.
class TekstZaDlugi : public DbError {
public:
    TekstZaDlugi(const QString& pole, qsizetype dlugosc, int najwyzej);
};

/// Throws TekstZaDlugi naming `pole` when `tekst` has more than `najwyzej` characters (0 or less: no limit).
void SprawdzDlugoscTekstu(const QString& pole, const QString& tekst, int najwyzej);

/// The user's text of a save refused because of another station (KonfliktZapisu, WierszUsuniety). Each value
/// is shown as an excerpt of at most kDlugoscWartosciKonfliktu characters.
inline constexpr int kDlugoscWartosciKonfliktu = 200;
QString OpisKonfliktu(const QList<ZmienionePole>& pola);

enum class TFieldType { Unknown, Integer, AutoInc, Float, String, Memo, DateTime, Boolean, Calculated };
struct FieldDef {
    QString name;
    TFieldType type = TFieldType::String;
    int size = 0;
    bool readOnly = false;
};
enum class TDataSetState { Inactive, Browse, Edit, Insert };

class TADOQuery;
struct TADOQueryDane;

class TField {
public:
    ~TField();
    TField(const TField&) = delete;
    TField& operator=(const TField&) = delete;

    QString FieldName() const;
    TFieldType DataType() const;
    int Size() const;
    bool ReadOnly() const;
    /// The table the column comes from ("" for expressions and calculated fields).
    QString TableName() const;

    bool IsNull() const;
    QVariant Value() const;
    void SetValue(const QVariant& v);   // throws DbError outside Edit/Insert or on a read-only field
    void Clear();
    /// A date-time field reads in the program's date form: "dd-MM-yyyy", with " HH:mm:ss" unless midnight
    /// (read Value() or AsDateTime() for the stored ISO text or the date itself).
    QString AsString() const;
    void SetAsString(const QString& s);  // "" stored as NULL
    int AsInteger() const;               // NULL reads 0; text that is no number throws DbError
    void SetAsInteger(int v);
    qint64 AsLargeInt() const;
    double AsFloat() const;              // accepts ',' or '.' in text
    void SetAsFloat(double v);
    /// ISO text or a day number as a wall-clock value (Qt::UTC, see DataCzas.h); NULL reads an invalid QDateTime.
    QDateTime AsDateTime() const;
    void SetAsDateTime(const QDateTime& v);  // its date() and time() stored as ISO text
    bool AsBoolean() const;              // non-zero reads true
    void SetAsBoolean(bool v);           // writes -1 as Jet did
    QString DisplayText() const;         // through OnGetText when set, else AsString()
    std::function<QString(const TField&)> OnGetText;
    /// The field's label in the window, which a refused save names (KonfliktZapisu); "" names the column.
    QString DisplayLabel;
    /// A stored value as the window shows it, for a refused save's message; unset shows the value itself.
    std::function<QString(const QVariant&)> OnTekstWartosci;
    TADOQuery& DataSet() const;

private:
    friend class TADOQuery;
    friend struct TADOQueryDane;
    TField(TADOQuery* q, const FieldDef& def, bool staly);

    TADOQuery* m_q;
    FieldDef m_def;
    bool m_staly;              // from a fixed field list: survives Close
    int m_kolumna = -1;        // result column, -1 for calculated fields
    QString m_tabela;          // origin table of the column
    QString m_kolumnaZrodlowa; // origin column name
};

/// A data source is just the query a grid or a set of fields shows.
struct TDataSource {
    TADOQuery* DataSet = nullptr;
};

class TADOQuery : public QObject, private DbUzytkownik {
    Q_OBJECT
public:
    explicit TADOQuery(DbConnection* polaczenie = nullptr, QObject* parent = nullptr);
    ~TADOQuery() override;

    void SetConnection(DbConnection* c);
    DbConnection* Connection() const;
    QString SQL() const;
    void SetSQL(const QString& sql);                 // closes; Jet literals normalised on open/exec
    /// :NAME parameters, case-insensitive; throws DbError when the SQL has no such parameter.
    QVariant& ParamByName(const QString& nazwa);
    /// Values for the parameters in order of appearance (`?` and :NAME alike); overrides ParamByName values.
    void SetParams(const QVariantList& wartosci);

    void Open();       // throws DbError (also when the statement returns no rows)
    int ExecSQL();     // throws DbError; rows affected
    void Close();
    bool Active() const;
    TDataSetState State() const;
    bool Eof() const;
    bool Bof() const;
    bool IsEmpty() const;
    void First();
    void Next();
    void Prior();
    void Last();
    int RecNo() const;        // 1-based, 0 when empty
    void SetRecNo(int n);
    int RecordCount();        // fetches the rest
    /// While set, Open reads every row in the statement's first run. For a select that costs the same for every
    /// page (a grouping over a whole table), which paging would run again for each further page.
    void SetJednymOdczytem(bool tak);
    bool Locate(const QString& pole, const QVariant& wartosc, bool bezWielkosciLiter = true,
                bool czesciowo = false);
    TField& FieldByName(const QString& nazwa);   // case-insensitive; throws DbError when missing
    TField* FindField(const QString& nazwa);
    int FieldCount() const;
    TField& Fields(int i);
    void Edit();
    void Insert();
    void Append();
    void Post();
    void Cancel();
    void Delete();
    void Requery();
    /// Reads the current row again from its table through its integer key, so that a window filled from a
    /// list read a while ago starts from the row as it is now (`pola`: only those fields, a decision's
    /// inputs; empty: every field of the table). False when another station deleted the row; true (and
    /// nothing read) while editing or when the list has no such key.
    bool OdswiezBiezacy(const QStringList& pola = {});
    bool Modified() const;
    void SetFixedFields(const QList<FieldDef>& pola);
    void SetMasterSource(TADOQuery* master);
    TADOQuery* MasterSource() const;
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const;

    // ---- for the grid model ----
    int FetchedRows() const;       // rows held so far (plus a row being inserted)
    bool AllFetched() const;
    bool FetchMore();               // next page; false when nothing more came
    QVariant ValueAt(int wiersz, int pole) const;        // 0-based row, no move, no signal
    QString DisplayTextAt(int wiersz, int pole) const;   // through OnGetText, no move, no signal

signals:
    void AfterScroll(mir::TADOQuery* q);
    void AfterOpen(mir::TADOQuery* q);
    void AfterPost(mir::TADOQuery* q);
    void AfterDelete(mir::TADOQuery* q);
    // structural changes for the grid model (never suspended)
    void DataReset(mir::TADOQuery* q);                 // opened, closed, re-read
    void RowsFetched(mir::TADOQuery* q, int od, int ile);
    void RowInserted(mir::TADOQuery* q, int wiersz);
    void RowRemoved(mir::TADOQuery* q, int wiersz);
    void RowChanged(mir::TADOQuery* q, int wiersz);
    void AfterClose(mir::TADOQuery* q);

private:
    friend class TField;
    friend struct TADOQueryDane;
    void PolaczenieZamykane() override;
    /// Puts an empty row at `poz` and enters the insert state (Insert and Append).
    void WstawPustyWiersz(int poz);
    void PolaczenieUsuwane() override;
    std::unique_ptr<TADOQueryDane> d;
};

/// While it lives, Opens of the query read every row in the statement's first run (SetJednymOdczytem).
class JednymOdczytem {
public:
    explicit JednymOdczytem(TADOQuery* q) : m_q(q)
    {
        if (m_q)
            m_q->SetJednymOdczytem(true);
    }
    ~JednymOdczytem()
    {
        if (m_q)
            m_q->SetJednymOdczytem(false);
    }
    JednymOdczytem(const JednymOdczytem&) = delete;
    JednymOdczytem& operator=(const JednymOdczytem&) = delete;

private:
    TADOQuery* m_q;
};

}  // namespace mir
