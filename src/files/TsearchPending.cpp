// PENDING: scaffolding until the dialogs are built on the check boxes.
#include "files/Tsearch.h"
void TSearch::FindDialog(const AnsiString&) {}
void TSearch::ReplaceDialog(const AnsiString&, const AnsiString&) {}
int TSearch::AskReplace() { return 1; }
