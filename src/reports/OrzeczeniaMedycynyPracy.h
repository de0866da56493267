#pragma once
// The rulings and referrals of occupational medicine that the office window prints from its own
// occupational-medicine menu: the negative and the periodic ruling, the employer's referral to the
// examination, the driving-fitness ruling and the referral to a psychiatric hospital. Each is composed from
// the occupational-medicine dialog's snapshot (its own tab of it) on the kit's blocks.
#include "reports/ZestawMedycynyPracy.h"

namespace mir::raporty {

/// The ruling that the worker can no longer do the present work (symbols 31 to 35; tab TabSheetZLNega).
void PrzygotujOrzeczenieNegatywne(TFormCreateWydruk& forma, const DaneMedycynyPracy& dane);
/// The ruling of a periodic examination (symbols 21, 22, 23; tab TabSheetZL).
void PrzygotujOrzeczenieOkresowe(TFormCreateWydruk& forma, const DaneMedycynyPracy& dane);
/// The employer's referral with the hazards of the post and their count (tab TabSheetSkierowanieNaBadW).
void PrzygotujSkierowanieNaBadania(TFormCreateWydruk& forma, const DaneMedycynyPracy& dane);
/// The ruling on health contraindications to driving (tab TabSheetOL).
void PrzygotujOrzeczenieKierowcy(TFormCreateWydruk& forma, const DaneMedycynyPracy& dane);
/// The referral to a psychiatric hospital (tab TabSheetSzpital).
void PrzygotujSkierowanieSzpitalPsychiatryczny(TFormCreateWydruk& forma, const DaneMedycynyPracy& dane);

}  // namespace mir::raporty
