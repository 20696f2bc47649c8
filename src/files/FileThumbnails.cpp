// The file selector's thumbnail queue: decoding on the worker pool, handing the icons to their entries.
#include "files/FileThumbnails.h"

#include <algorithm>

#include "files/Tanypicture.h"
#include "vcl/Lists.h"
#include "win/ImagePlugins.h"

namespace {

// The component name under which Of finds the main window's existing instance.
const char* const kName = "FileSelectorThumbnails";

}  // namespace

TFileThumbnails::TFileThumbnails(TMain* Main) : TComponent(Main), FMain(Main) { SetName(kName); }

// Callers that go through Of get at most one instance per main window. A new instance is owned by
// Main and is freed with it.
TFileThumbnails* TFileThumbnails::Of(TMain* Main)
{
    if (auto* found = dynamic_cast<TFileThumbnails*>(Main->FindComponent(kName))) return found;
    return new TFileThumbnails(Main);
}

// Sets the current stop flag, so plug-in reads still running under it give up.
TFileThumbnails::~TFileThumbnails() { FStop->store(true); }

void TFileThumbnails::Cancel()
{
    // The old flag stays true for the jobs already posted, which hold it; jobs posted later get a
    // fresh false flag.
    FStop->store(true);
    FStop = std::make_shared<std::atomic<bool>>(false);
    FPool.Cancel();
    FPluginPool.Cancel();
    FRows.clear();
}

void TFileThumbnails::Start(size_t First)
{
    // Moving the rows out and clearing FRows leaves it empty, so each Prepare feeds exactly one
    // Start.
    const std::vector<size_t> rows = std::move(FRows);
    FRows.clear();
    const size_t n = rows.size();
    if (n == 0) return;
    // lower_bound needs Rows in ascending order. Worked example: rows {2, 5, 9, 14} with First 6
    // give from = 2, so the order is 9, 14, 2, 5. A First past every row gives from = n and the
    // plain order.
    const size_t from = static_cast<size_t>(std::lower_bound(rows.begin(), rows.end(), First) - rows.begin());
    const AnsiString plugins = TAnyPicture::PluginFolder();
    for (size_t k = 0; k < n; ++k) {
        const size_t row = rows[(from + k) % n];
        TMain::TFileItem* entry = FMain->FileItems[row].get();
        // The worker fills it and the hand-over, on the user-interface thread, moves the icon out
        // of it.
        auto icon = std::make_shared<std::unique_ptr<TIcon>>();
        const AnsiString path = FMain->FileItemPath(entry);
        (TAnyPicture::CanDecodeThumbnail(path) ? FPool : FPluginPool).Post(
            [icon, path, plugins, stop = FStop]() {
                SetImagePluginStop(stop.get());
                TScopeExit clear([] { SetImagePluginStop(nullptr); });
                TAnyPicture picture;
                TBitmap bitmap;
                if (picture.DecodeThumbnail(path, &bitmap, TAnyPicture::TFitSize{32, 32, false, true}, plugins))
                    *icon = picture.BitmapToIcon(&bitmap);
            },
            [this, entry, row, icon]() { HandOver(entry, row, std::move(*icon)); });
    }
}

void TFileThumbnails::HandOver(TMain::TFileItem* Entry, size_t Hint, std::unique_ptr<TIcon> Icon)
{
    // The entry may have left the list since (deleted or renamed): only a pointer still listed is used.
    TMain::TFileItems& items = FMain->FileItems;
    auto listed = [&items, Entry](size_t I) { return I < items.size() && items[I].get() == Entry; };
    // The hinted row is tried first. A search by pointer follows only when the list has changed
    // since the job was queued.
    size_t at = Hint;
    if (!listed(at)) {
        at = items.size();
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].get() == Entry) {
                at = i;
                break;
            }
        if (at == items.size()) return;
    }
    if (!Icon) {
        // A picture that would not decode shows the placeholder, drawn here where fonts may be used.
        TBitmap placeholder;
        FMain->AnyPicture->LoadThumbnail(AnsiString(), &placeholder, TAnyPicture::TFitSize{32, 32, false, true});
        Icon = FMain->AnyPicture->BitmapToIcon(&placeholder);
    }
    Entry->Icon = std::move(Icon);
    const int top = FMain->FileSelector->TopIndex();
    // The extra one counts a partly shown row. Only an icon placed on screen repaints the list.
    const int rows = FMain->FileSelector->ClientHeight() / std::max(1, FMain->FileSelector->ItemHeight()) + 1;
    if (static_cast<int>(at) >= top && static_cast<int>(at) <= top + rows) FMain->FileSelector->Invalidate();
}
