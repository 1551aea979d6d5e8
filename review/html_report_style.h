#ifndef PELKOR_REVIEW_HTML_REPORT_STYLE_H_
#define PELKOR_REVIEW_HTML_REPORT_STYLE_H_

#include <string_view>

// The cover report's whole style sheet, inline in its page: rows of weak matches yellow, rows of
// books that stop a conversion red, every mark a coloured label, thumbnails at most 120×170.
// No '<' or '&' here: the style element must stay well-formed XML.
inline constexpr std::string_view kReportStyle = R"(
body { font-family: "DejaVu Sans", Arial, sans-serif; margin: 1.5em; color: #1f2933; background: #fff; }
h1 { font-size: 1.5em; margin-bottom: .3em; }
h2 { font-size: 1.2em; margin-top: 1.5em; }
.source { color: #52606d; }
.legend { max-width: 60em; }
table { border-collapse: collapse; }
.summary th { text-align: left; font-weight: normal; padding: .15em 1.5em .15em 0; }
.summary td { text-align: right; font-weight: bold; }
.summary tr.weak td, .summary tr.missing td { color: #b91c1c; }
.problems li { white-space: pre-line; margin-bottom: .6em; color: #7f1d1d; }
.books { width: 100%; margin-top: 1em; }
.books th { text-align: left; background: #e4e7eb; padding: .4em; }
.books td { border-bottom: 1px solid #cbd2d9; padding: .4em; vertical-align: top; }
.thumb { width: 130px; }
.thumb img { display: block; max-width: 120px; max-height: 170px; border: 1px solid #9aa5b1; }
.nopic { display: block; width: 110px; height: 150px; border: 3px dashed #b91c1c; color: #b91c1c; text-align: center; line-height: 150px; font-weight: bold; }
.thumb-failed { display: block; max-width: 120px; margin-top: .2em; font-size: .85em; font-weight: bold; color: #b91c1c; }
.title { font-weight: bold; }
.author { color: #52606d; }
.entry, .cleaned, .match-code, .isbn { font-family: "DejaVu Sans Mono", monospace; overflow-wrap: anywhere; }
.isbn { white-space: nowrap; }
.match-code { display: block; color: #52606d; }
tr.weak { background: #fff3c4; }
tr.missing { background: #fde2e2; }
.mark { display: inline-block; margin: .15em .2em .15em 0; padding: .15em .6em; border-radius: .8em; font-size: .85em; font-weight: bold; color: #fff; background: #b45309; }
.mark.no-cover, .mark.no-isbn, .mark.empty-name { background: #b91c1c; }
.unmatched-list { list-style: none; padding: 0; }
.unmatched-list li { display: inline-block; width: 140px; margin: 0 .8em .8em 0; vertical-align: top; }
.unmatched-list img { max-width: 120px; max-height: 170px; border: 1px solid #9aa5b1; }
.others { color: #52606d; margin-bottom: .2em; }
.others-list { list-style: none; padding: 0; margin-top: 0; }
.others-list li { display: inline-block; margin-right: 1.5em; color: #52606d; font-family: "DejaVu Sans Mono", monospace; }
)";

#endif  // PELKOR_REVIEW_HTML_REPORT_STYLE_H_
