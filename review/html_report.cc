/*
 * Builds the HTML page on which a user checks by eye which picture each book got, and writes it to
 * a file. ReportBuilder judges the doubts once in its constructor, makes the thumbnails of the
 * whole folder list, then appends the sections in page order to one string, which build() moves
 * out. The summary, the row colours and the marks all read the same doubts, so they rest on one
 * judgement. Texts from the document, the folder and the settings pass through html_escape, while
 * thumbnails are inserted as ready markup.
 */
#include "review/html_report.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string_view>
#include <vector>

#include "base/parallel_for.h"
#include "matching/cover_matching.h"
#include "review/book_marks.h"
#include "review/cover_copies.h"
#include "review/cover_doubts.h"
#include "review/html_escape.h"
#include "review/html_report_style.h"
#include "review/report.h"
#include "review/review_counts.h"
#include "review/text_file.h"
#include "review/thumbnail_html.h"

namespace {

std::string escaped(std::string_view text) {
  return html_escape(text);
}

// The result goes into the page unescaped, so these texts must stay free of markup characters. The
// switch has no default; the last return only serves a value outside the listed kinds.
std::string kind_text(MatchKind kind) {
  switch (kind) {
    case MatchKind::kStemInTitle: return "a fájlnév benne van a címben";
    case MatchKind::kTitleInStem: return "a cím benne van a fájlnévben";
    case MatchKind::kRatio: return "hasonlóság";
    case MatchKind::kIsbn: return "ISBN a fájlnévben";
  }
  return "";
}

// Good for one use, as build() moves the page out of out_. The extraction and the settings are
// held by reference and must outlive the builder, which html_report ensures by building within one
// expression. Books, covers and doubts_ run in parallel and are read with one index.
class ReportBuilder {
 public:
  ReportBuilder(const Extraction& extraction, const HtmlReportSettings& settings)
      : extraction_(extraction), settings_(settings), doubts_(cover_doubts(extraction)) {
    std::filesystem::path page(settings.page_path);
    std::string folder = page.parent_path().string();
    // A page path without a folder, such as "report.html", has an empty parent path and means the
    // current folder.
    page_folder_ = folder.empty() ? std::string(".") : std::move(folder);
  }

  std::string build() {
    out_ += "<!DOCTYPE html>\n<html lang=\"hu\">\n<head>\n<meta charset=\"utf-8\" />\n";
    out_ += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\" />\n";
    out_ += "<title>Borítók – " +
            escaped(std::filesystem::path(settings_.docx_path).filename().string()) +
            "</title>\n<style>" + std::string(kReportStyle) + "</style>\n</head>\n<body>\n";
    // Must come before books() and unmatched(), which index thumbnails_ by folder entry.
    make_thumbnails();
    header();
    summary();
    if (settings_.check && !extraction_.problems.empty()) problems();
    books();
    unmatched();
    out_ += "</body>\n</html>\n";
    return std::move(out_);
  }

 private:
  // Every entry of the folder list is shown once at least: under the books that got it, or among
  // the pictures that none got. Each is decoded once, on every processor, before the page is
  // written in order.
  void make_thumbnails() {
    const std::vector<std::string>& entries = extraction_.file_list;
    // Sized before the workers start, so each call writes only its own slot and nothing is
    // reallocated under the others.
    thumbnails_.resize(entries.size());
    parallel_for(entries.size(), settings_.threads, [&](size_t i) {
      thumbnails_[i] =
          thumbnail_html(join_path(settings_.image_folder, entries[i]), page_folder_, entries[i]);
    });
  }

  void header() {
    out_ += "<h1>Borítóképek ellenőrzése</h1>\n<p class=\"source\">Dokumentum: <span id=\"docx\">" +
            escaped(settings_.docx_path) + "</span><br />Képek mappája: <span id=\"folder\">" +
            escaped(settings_.image_folder) + "</span><br />";
    if (settings_.output_file) {
      out_ += "XML fájl: <span id=\"output\">" + escaped(*settings_.output_file) + "</span>";
    } else {
      out_ += "Csak ellenőrzés: XML fájl nem készült.";
    }
    out_ += "</p>\n";
  }

  // The class is written only when row_class is not empty and the count is above zero: "missing"
  // with a count of 0 leaves the row plain, with 2 it marks it. The id and the label are written
  // as they are, so they must be literals without markup characters.
  void summary_row(const char* id, const char* row_class, const char* label, size_t count) {
    out_ += std::string("<tr id=\"") + id + "\"" +
            (*row_class && count > 0 ? std::string(" class=\"") + row_class + "\"" : "") + "><th>" +
            label + "</th><td>" + std::to_string(count) + "</td></tr>\n";
  }

  void summary() {
    ReviewCounts counts = review_counts(extraction_, doubts_);
    out_ += "<table class=\"summary\">\n";
    summary_row("count-books", "", "Könyvek", counts.books);
    summary_row("count-containment", "", "Borító névegyezéssel (tartalmazás)", counts.containment);
    summary_row("count-ratio", "", "Borító hasonlóság alapján", counts.ratio);
    summary_row("count-isbn-named", "", "Borító az ISBN alapján (ISBN a fájlnévben)",
                counts.isbn_named);
    summary_row("count-weak", "weak", "Gyenge, ellenőrizendő egyezés", counts.weak);
    summary_row("count-no-cover", "missing", "Hiányzó borítókép", counts.no_cover);
    summary_row("count-no-isbn", "missing", "Hiányzó ISBN", counts.no_isbn);
    summary_row("count-doubtful-isbn", "weak", "Kétes ISBN", counts.doubtful_isbn);
    out_ +=
        "</table>\n<p class=\"legend\">A sárga sorok borítója gyenge egyezésből jött: "
        "0,6 alatti hasonlóság, legfeljebb három betűs egyezés, egy szó közepén véget érő név, "
        "több könyv ugyanazt a "
        "képet kapta, vagy több kép is illik a címre, és egyik neve sem pontosan a cím. "
        "Ezeket érdemes szemmel megnézni. Sárga az a sor is, amelynek a táblázatában a "
        "harmadik sor alatt is van szöveg: a program csak az első három sort olvassa. A piros "
        "sorokból hiányzik a borítókép vagy az ISBN. A kétes ISBN nem érvényes ISBN-10 vagy "
        "ISBN-13: túl rövid, vagy rossz az ellenőrző jegye. Sárga az a sor is, amelynek a "
        "leírásában több ISBN: jelölés áll, vagy amelynek az ISBN-je egy másik könyvé is: a "
        "program az első jelölés számát veszi.</p>\n";
  }

  void problems() {
    out_ += "<h2>Hibák</h2>\n<ol class=\"problems\">\n";
    // The hints may be fewer than the problems, so the index is checked before use; a hint follows
    // its problem on a new line of the same list item.
    const auto& hints = extraction_.problem_hints;
    for (size_t i = 0; i < extraction_.problems.size(); ++i) {
      std::string text = extraction_.problems[i];
      if (i < hints.size() && !hints[i].empty()) text += "\n" + hints[i];
      out_ += "<li class=\"problem\">" + escaped(text) + "</li>\n";
    }
    out_ += "</ol>\n";
  }

  bool has_problem(size_t i) const {
    // The :: is needed: inside the class the plain name finds this member, which takes one
    // argument.
    return ::has_problem(extraction_.books[i], extraction_.covers[i]);
  }

  // Table order; with --check the books that stop a conversion come first.
  std::vector<size_t> book_order() const {
    std::vector<size_t> order(extraction_.books.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    if (settings_.check) {
      // Stable, so both groups keep table order: with problems in books 1 and 3 of 0 to 3, the
      // order becomes 1, 3, 0, 2.
      std::stable_partition(order.begin(), order.end(), [&](size_t i) { return has_problem(i); });
    }
    return order;
  }

  void books() {
    out_ +=
        "<h2>Könyvek</h2>\n<table class=\"books\">\n<thead><tr><th>Borító</th><th>Táblázat</th>"
        "<th>Cím és szerző</th><th>ISBN</th><th>Kép a mappában</th><th>Tisztított név</th>"
        "<th>Egyezés</th><th>Jelzés</th></tr></thead>\n<tbody>\n";
    for (size_t i : book_order()) book_row(i);
    out_ += "</tbody>\n</table>\n";
  }

  void mark(const std::string& kind, const std::string& text) {
    // Some marks name folder entries, which are the user's text.
    out_ += "<span class=\"mark " + kind + "\">" + escaped(text) + "</span>";
  }

  void book_row(size_t i) {
    const Book& book = extraction_.books[i];
    const BookCover& cover = extraction_.covers[i];
    const CoverDoubts& doubts = doubts_[i];
    std::string row_class = "book";
    // weak() leaves out what concerns the book's data, so unread rows and ISBN doubts are asked
    // for separately. A row can carry both "weak" and "missing".
    if (doubts.weak() || doubts.unread_table_rows > 0 || doubts.has_isbn_doubts())
      row_class += " weak";
    if (has_problem(i)) row_class += " missing";
    std::string table = std::to_string(cover.table_number);
    out_ += "<tr class=\"" + row_class + "\" id=\"table-" + table + "\">\n<td class=\"thumb\">";
    if (cover.match) {
      // The match's index counts within file_list, and thumbnails_ has the same order. Books that
      // share a picture repeat the same markup.
      out_ += thumbnails_[cover.match->index];
    } else {
      out_ += "<span class=\"nopic\">nincs kép</span>";
    }
    out_ += "</td>\n<td class=\"table-number\">" + table + "</td>\n<td><div class=\"title\">" +
            escaped(book.title) + "</div><div class=\"author\">" + escaped(book.author) +
            "</div></td>\n<td class=\"isbn\">" + escaped(book.isbn) +
            "</td>\n<td class=\"entry\">" + escaped(cover.entry) + "</td>\n<td class=\"cleaned\">" +
            escaped(book.image) + "</td>\n<td class=\"match\">";
    if (cover.match) {
      out_ += "<span class=\"match-kind\">" + kind_text(cover.match->kind) +
              "</span> <code class=\"match-code\">" + escaped(match_description(*cover.match)) +
              "</code>";
    }
    out_ += "</td>\n<td class=\"marks\">";
    for (const BookMark& m : book_marks(book, cover, doubts)) mark(m.kind, m.text);
    out_ += "</td>\n</tr>\n";
  }

  // Entries that no book got: the pictures that no book matched, then the entries that cannot be
  // covers (Thumbs.db, sub-folders, hidden entries, documents), which are only named.
  void unmatched() {
    // A set, as several books may have got one entry: matches with indexes 3, 3 and 0 in a list of
    // four leave pictures 1 and 2.
    std::set<size_t> matched;
    for (const BookCover& cover : extraction_.covers) {
      if (cover.match) matched.insert(cover.match->index);
    }
    std::vector<size_t> pictures;
    for (size_t i = 0; i < extraction_.file_list.size(); ++i) {
      if (!matched.count(i)) pictures.push_back(i);
    }
    const std::vector<std::string>& others = extraction_.other_entries;
    out_ += "<h2 id=\"unmatched\">Képek, amelyeket egy könyv sem kapott meg</h2>\n";
    if (pictures.empty()) {
      out_ += "<p>Nincs ilyen kép.</p>\n";
    } else {
      out_ += "<p>Ezek gyakran elgépelt címre utalnak.</p>\n<ul class=\"unmatched-list\">\n";
      for (size_t i : pictures) {
        const std::string& name = extraction_.file_list[i];
        // The thumbnail is markup already; only the name needs escaping.
        out_ += "<li class=\"unmatched\">" + thumbnails_[i] + "<br /><span class=\"entry\">" +
                escaped(name) + "</span></li>\n";
      }
      out_ += "</ul>\n";
    }
    // The heading above is written even when no picture is left over, this list only when it has
    // entries.
    if (!others.empty()) {
      out_ +=
          "<p class=\"others\">A mappa további, nem kép bejegyzései, amelyeket egy könyv "
          "sem kapott meg:</p>\n<ul class=\"others-list\">\n";
      for (const std::string& other : others) {
        out_ += "<li class=\"other\">" + escaped(other) + "</li>\n";
      }
      out_ += "</ul>\n";
    }
  }

  const Extraction& extraction_;
  const HtmlReportSettings& settings_;
  std::vector<CoverDoubts> doubts_;
  std::vector<std::string> thumbnails_;  // by entry of the folder list
  std::string page_folder_;
  std::string out_;
};

}  // namespace

std::string html_report(const Extraction& extraction, const HtmlReportSettings& settings) {
  return ReportBuilder(extraction, settings).build();
}

void write_html_report(const Extraction& extraction, const HtmlReportSettings& settings) {
  // The page is complete before write_text_file is called, so an exception while building it
  // leaves an earlier page at that path as it was.
  write_text_file(settings.page_path, html_report(extraction, settings), "A HTML jelentés");
}
