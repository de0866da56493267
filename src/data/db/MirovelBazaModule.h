#pragma once
// The data module: the connections, the shared queries and the SQL runners of the whole program.
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariantList>
#include <functional>

#include "data/db/DbConnection.h"
#include "data/db/TADOQuery.h"
#include "data/util/Tmd5.h"

class TMirDM : public QObject {
    Q_OBJECT
public:
    explicit TMirDM(QObject* parent = nullptr);
    ~TMirDM() override;

    // Connections first: the queries below must go before them.
    mir::DbConnection ADOBazaMirovel, ADOConnectionZdalnaBaza;
    mir::TADOQuery ADOQPacjenci, ADOQueryWizyty, ADOQuery, ADOQueryPom, ADOQueryStanowiska,
        ADOQueryRejestracjaMirovel, ADOQueryRejestracjaGrafik, ADOQuerySzablony, ADOQueryEwidencjaWynikow,
        ADOQueryPacjenciRejestracja, ADOQueryZB, ADOQueryZB2, ADOQueryRejZdalna;
    mir::TDataSource DataSourcePacjenci, DataSourceWizyty, DataSourceStanowiska, DataSourceRejestracjaMirovel,
        DataSourceSzablony, DataSourceEW, DataSourcePacjenciRejestracja, DataSourceRejZdalna;
    /// The MD5 the password hash of the values kept in the database uses.
    TMD5 MD51;

    /// The login dialog's password text; the key of every connection of the run (as UTF-8 bytes).
    QString HasloBazy;

    /// Opens ADOBazaMirovel on `plik` with the key of HasloBazy, then runs ADOBazaMirovelAfterConnect. An empty
    /// HasloBazy connects nothing: the program never works on a plain file.
    bool PolaczBaze(const QString& plik, QString* blad = nullptr);
    void RozlaczBaze();
    /// Runs the schema upgrade hook when one is set.
    void ADOBazaMirovelAfterConnect();
    std::function<void(TMirDM&)> AktualizacjaSchematu;

    /// As WykonajSQL, on ADOQueryPom.
    bool WykonajSQLPom(const QString& sql, bool otworz);
    bool WykonajSQLPom(const QString& sql, bool otworz, const QVariantList& parametry);
    /// As WykonajSQL, on ADOQueryZB over the second database file `plik`. The second connection uses the
    /// main connection's key; when it is open on another file it is reconnected to `plik`.
    bool WykonajSQLZdalnaBaza(const QString& sql, const QString& plik, bool otworz);
    bool WykonajSQLZdalnaBaza(const QString& sql, const QString& plik, bool otworz, const QVariantList& parametry);
    /// The same on ADOQueryZB2 (a second cursor on the same connection).
    bool WykonajSQLZdalnaBaza2(const QString& sql, const QString& plik, bool otworz);
    bool WykonajSQLZdalnaBaza2(const QString& sql, const QString& plik, bool otworz, const QVariantList& parametry);
    mir::TADOQuery& ZapytanieRezerwacji(bool lista);

    // Display handlers of the fixed field lists.
    QString ADOQueryRejestracjaMirovelSTARTTIMEGetText(const mir::TField& Sender) const;
    QString ADOQueryRejestracjaMirovelENDTIMEGetText(const mir::TField& Sender) const;
    QString ADOQuerySzablonyKWOTAZLGRGetText(const mir::TField& Sender) const;

    /// The key every connection of the run uses: the main connection's when it is open, else HasloBazy's.
    QByteArray KluczBazy() const;

    /// Runs `sql` on `q` as the runners do: closes it, sets the SQL, opens or executes; never throws.
    static bool Wykonaj(mir::TADOQuery& q, const QString& sql, bool otworz, const QVariantList& parametry = {});

signals:
    /// The visits query moved to another row (ADOQueryWizytyAfterScroll): the office window refreshes its
    /// patient panel, photos and documents.
    void WizytyPrzewiniete();

private:
    bool PolaczZdalna(const QString& plik);
    void UstawPolaStale();
};

/// Created by main before the start window.
extern TMirDM* MirDM;

/// Runs one statement on MirDM->ADOQuery: with `otworz` the statement must return rows and ADOQuery is left on
/// its first row; else it is executed as a command. True on success; never throws, shows and logs nothing.
bool WykonajSQL(const QString& sql, bool otworz);
/// The same with values bound to the statement's parameters in order of appearance.
bool WykonajSQL(const QString& sql, bool otworz, const QVariantList& parametry);
