#include "window/review_window.h"

#include "base/failure.h"
#include "review/named_covers.h"
#include "window/upload_dialog.h"

// "Feltöltés a webhelyre…": the covers of the last check onto the site, as the command line's
// --upload sends them.

void ReviewWindow::upload_covers() {
  if (checking_ || !review_) return;
  if (!upload_dialog_) {
    upload_dialog_ = std::make_unique<UploadDialog>(
        root_, desktop_, kWindow, std::vector<std::string>{".", kWindow}, [this] {
          if (!review_) throw Failure("Nincs ellenőrzött katalógus: futtasd újra az ellenőrzést.");
          return named_covers(review_->extraction, review_->image_folder,
                              "A borítóképek nem tölthetők fel:", "Egy kép sem lett feltöltve.");
        });
  }
  upload_dialog_->open();
}
