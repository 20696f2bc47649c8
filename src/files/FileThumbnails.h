// The file selector's thumbnails, decoded on worker threads while the list is already shown.
#pragma once

#include <atomic>
#include <memory>

#include "app/UMain.h"
#include "vcl/WorkPool.h"

// One a main window, owned by it (found by its name). A listing's thumbnails are queued from the
// first row on screen, so the page shown fills first; each decoded picture becomes its entry's
// icon on the user-interface thread and the list is repainted. A new listing cancels the old
// one's: no picture of an earlier listing reaches an entry of a later one. JPEG and BMP files
// decode on a thread a core; the kinds the image plug-ins read go one at a time to a thread of
// their own, which keeps one image host beside the user-interface thread's.
class TFileThumbnails : public TComponent {
public:
    explicit TFileThumbnails(TMain* Main);
    ~TFileThumbnails() override;
    static TFileThumbnails* Of(TMain* Main);
    // Drops every thumbnail not yet handed over.
    void Cancel();
    // The entries at Rows of Main->FileItems (in list order) whose thumbnails Start queues.
    void Prepare(std::vector<size_t> Rows) { FRows = std::move(Rows); }
    // Queues the prepared thumbnails from the first row at or below First on, then those above.
    void Start(size_t First);
    // Thumbnails queued and not yet handed over.
    int Pending() const { return FPool.Pending() + FPluginPool.Pending(); }
    AnsiString ClassName() const override { return "TFileThumbnails"; }

private:
    void HandOver(TMain::TFileItem* Entry, size_t Hint, std::unique_ptr<TIcon> Icon);
    TMain* FMain;
    TWorkPool FPool;
    TWorkPool FPluginPool{1};
    // Turned true when the jobs posted under it are dropped, so that a plug-in read still
    // running gives up instead of keeping the pool (and the program's end) waiting.
    std::shared_ptr<std::atomic<bool>> FStop = std::make_shared<std::atomic<bool>>(false);
    std::vector<size_t> FRows;
};
