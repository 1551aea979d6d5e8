/*
 * Turns upload plans, outcomes and progress steps into the Hungarian lines shown to the user. The
 * functions only read what they are given and keep no state between calls. The plan and summary
 * texts start from a line of their own and put a line feed before each later line, which is why
 * none ends with one.
 */
#include "upload/upload_texts.h"

#include <ctime>

namespace {

// Uses the process's time zone and drops the seconds: with TZ set to UTC, 1709474520 gives
// "2024-03-03 14:02".
std::string local_time(int64_t seconds) {
  time_t time = static_cast<time_t>(seconds);
  tm parts{};
  localtime_r(&time, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &parts);
  return text;
}

// Quotes each name; the opening piece depends on whether the text is still empty, so "a.jpg" and
// "b.jpg" give 'a.jpg', 'b.jpg' with no comma before the first. An empty list gives "".
std::string names(const std::vector<std::string>& list) {
  std::string text;
  for (const std::string& name : list) text += (text.empty() ? "'" : ", '") + name + "'";
  return text;
}

}  // namespace

std::string upload_plan_text(const SiteAddress& address, const UploadPlan& plan) {
  std::string text = "Cél: " + address.covers_address();
  if (!plan.folder_exists) {
    text += "\nA covers mappa még nincs meg a szerveren; a feltöltés létrehozza.";
  }
  // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) of "\n" + a temporary.
  text.append("\n").append(std::to_string(plan.cover_count()));
  // The total before this also counts blocked and same_size covers, so these three numbers can add
  // up to less than it.
  text += " borítókép: " + std::to_string(plan.missing.size()) + " feltöltendő, " +
          std::to_string(plan.already_there.size()) + " már fent van, " +
          std::to_string(plan.changed.size()) + " eltér a szerveren lévőtől.";
  if (plan.compared_by_content > 0) {
    text.append("\n").append(std::to_string(plan.compared_by_content));
    text += " borítókép tartalmát a program összevetette a szerveren lévő, azonos méretű fájllal, "
            "mert az idejük nem egyezett (vagy a szerver nem tartja nyilván).";
  }
  for (const ChangedCover& changed : plan.changed) {
    text += "\nEltér: '" + changed.cover.name + "': a szerveren " +
            std::to_string(changed.remote.size) + " bájt";
    if (changed.remote.modified) text += ", " + local_time(*changed.remote.modified);
    text += "; itt " + std::to_string(changed.cover.size) + " bájt";
    // Tied to the server's time, not the picture's own: the line shows both times or neither,
    // since one alone compares with nothing.
    if (changed.remote.modified) text += ", " + local_time(changed.cover.modified);
    text += ".";
  }
  for (const NamedCover& cover : plan.blocked) {
    text += "\nNem fájl: '" + cover.name + "': a szerveren ezen a néven mappa vagy más áll.";
  }
  if (!plan.leftovers.empty()) {
    text += "\n" + std::to_string(plan.leftovers.size()) +
            " félbemaradt ideiglenes fájl egy korábbi feltöltésből: a feltöltés eltávolítja.";
  }
  return text;
}

std::string upload_summary_text(const UploadOutcome& outcome) {
  std::string text;
  // A cancelled run never takes this branch, even if nothing was sent, so the user still reads how
  // many pictures were left out.
  if (outcome.uploaded.empty() && outcome.replaced.empty() && outcome.complete() &&
      !outcome.cancelled) {
    text = outcome.already_there == 0
               ? "Nem kellett semmit feltölteni: egy könyvnek sincs borítóképe."
               : "Nem kellett semmit feltölteni: mind a(z) " +
                     std::to_string(outcome.already_there) + " borítókép fent van már.";
    return text;
  }
  text = "Feltöltve: " + std::to_string(outcome.uploaded.size()) +
         ", már fent volt: " + std::to_string(outcome.already_there) +
         ", lecserélve: " + std::to_string(outcome.replaced.size()) +
         ", sikertelen: " + std::to_string(outcome.failures.size()) + ".";
  // Tested before left_out, so a cancelled run blames the cancelling for what remains, even when
  // that is 0; without a cancel, a remainder is put down to an error.
  if (outcome.cancelled) {
    text += "\nA feltöltés megszakítva: " + std::to_string(outcome.left_out) +
            " kép maradt el; egy újabb feltöltés ezeket küldi el.";
  } else if (outcome.left_out > 0) {
    text += "\nA feltöltés a hiba miatt leállt: " + std::to_string(outcome.left_out) +
            " kép maradt el; egy újabb feltöltés ezeket küldi el.";
  }
  if (!outcome.kept_changed.empty()) {
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) of "\n" + a temporary.
    text.append("\n").append(std::to_string(outcome.kept_changed.size()));
    text += " kép eltér a szerveren lévőtől, ezeket nem cserélte le a program: ";
    text += names(outcome.kept_changed) + ".";
  }
  return text;
}

std::string upload_step_text(const UploadStep& step) {
  // Zero size is answered first, as it would divide by zero. Multiplying before the integer
  // division keeps the fraction: 50 of 200 gives 5000 / 200 = 25. The result rounds down, so 199
  // of 200 is still 99%.
  unsigned percent = step.size == 0 ? 100 : static_cast<unsigned>(step.sent * 100 / step.size);
  std::string text = "[";
  text.append(std::to_string(step.number)).append("/").append(std::to_string(step.count));
  text.append("] ").append(step.name).append(" ").append(std::to_string(percent)).append("%");
  return text;
}

std::string upload_run_text(const UploadStep& step) {
  unsigned percent =
      step.run_size == 0 ? 100 : static_cast<unsigned>(step.run_sent * 100 / step.run_size);
  std::string text = "Kész: ";
  // Files and bytes are counted apart: while the last of five files has sent all its bytes but not
  // yet ended, this reads 4/5 beside 100%.
  text.append(std::to_string(step.files_done)).append("/").append(std::to_string(step.count));
  text.append(" kép, az adatok ").append(std::to_string(percent)).append("%-a");
  return text;
}
