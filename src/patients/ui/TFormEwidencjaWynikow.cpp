/*
 * Shows a register of results in an editable grid, with a model that works directly on the data
 * module's query and connection. The dialog does not open the query: ShowModal expects it ready,
 * puts the cursor on the first result cell and blocks until the window closes. Errors in saving
 * come back from the model through a callback and are shown as messages.
 */
#include "patients/ui/TFormEwidencjaWynikow.h"

#include "data/MirovelBazaModule.h"
#include "data/PytaniaIKomunikaty.h"
#include "patients/EwidencjaWynikow.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>

TFormEwidencjaWynikow::TFormEwidencjaWynikow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormEwidencjaWynikow"));
    setWindowTitle(QStringLiteral("Ewidencja wyników"));
    resize(860, 520);
    auto* uklad = new QVBoxLayout(this);
    DBAdvGridNabywcy = new QTableView(this);
    DBAdvGridNabywcy->setObjectName(QStringLiteral("DBAdvGridNabywcy"));
    uklad->addWidget(DBAdvGridNabywcy, 1);
    auto* dol = new QHBoxLayout;
    dol->addStretch(1);
    ButtonZamknij = new QPushButton(QStringLiteral("Zamknij"), this);
    ButtonZamknij->setObjectName(QStringLiteral("ButtonZamknij"));
    ButtonZamknij->setAutoDefault(false);
    dol->addWidget(ButtonZamknij);
    uklad->addLayout(dol);
    connect(ButtonZamknij, &QPushButton::clicked, this, &QDialog::reject);

    TMirDM* dm = MirDM;
    // Without a data module both pointers are null, and the dialog can still be built.
    m_model = new ModelEwidencjiWynikow(dm ? &dm->ADOQueryEwidencjaWynikow : nullptr,
                                        dm ? &dm->ADOBazaMirovel : nullptr, this);
    // Komunikaty is read when an error occurs, not now, so it may be set after construction.
    m_model->BladZapisu = [this](const QString& tekst) { mir::KomunikatyLubOkienne(Komunikaty).Pokaz(tekst); };
    DBAdvGridNabywcy->setModel(m_model);
    DBAdvGridNabywcy->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBAdvGridNabywcy->setSelectionMode(QAbstractItemView::SingleSelection);
    DBAdvGridNabywcy->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                      | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    DBAdvGridNabywcy->verticalHeader()->setDefaultSectionSize(22);
    QHeaderView* h = DBAdvGridNabywcy->horizontalHeader();
    static const int kSzerokosci[] = {130, 110, 220, 110, 140, 110};
    for (int i = 0; i < int(std::size(kSzerokosci)); ++i)
        h->resizeSection(i, kSzerokosci[i]);
    h->setStretchLastSection(true);
}

int TFormEwidencjaWynikow::ShowModal()
{
    // With no rows the index is invalid and the current cell is left as it is.
    const QModelIndex pierwszy = m_model->index(0, ModelEwidencjiWynikow::KolumnaWyniku);
    if (pierwszy.isValid())
        DBAdvGridNabywcy->setCurrentIndex(pierwszy);
    return exec();
}

#include "moc_TFormEwidencjaWynikow.cpp"
