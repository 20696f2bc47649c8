// The file selector's thumbnails, decoded on worker threads while the list is already shown.
#pragma once

#include "app/UMain.h"
#include "vcl/WorkPool.h"

// One a main window, owned by it (found by its name). A listing's thumbnails are queued from the
// first row on screen, so the page shown fills first; each decoded picture becomes its entry's
// icon on the user-interface thread and the list is repainted. A new listing cancels the old
// one's: no picture of an earlier listing reaches an entry of a later one.
class TFileThumbnails : public TComponent {
public:
    explicit TFileThumbnails(TMain* Main);
    static TFileThumbnails* Of(TMain* Main);
    // Drops every thumbnail not yet handed over.
    void Cancel();
    // The entries at Rows of Main->FileItems (in list order) whose thumbnails Start queues.
    void Prepare(std::vector<size_t> Rows) { FRows = std::move(Rows); }
    // Queues the prepared thumbnails from the first row at or below First on, then those above.
    void Start(size_t First);
    // Thumbnails queued and not yet handed over.
    int Pending() const { return FPool.Pending(); }
    AnsiString ClassName() const override { return "TFileThumbnails"; }

private:
    void HandOver(TMain::TFileItem* Entry, size_t Hint, std::unique_ptr<TIcon> Icon);
    TMain* FMain;
    TWorkPool FPool;
    std::vector<size_t> FRows;
};
