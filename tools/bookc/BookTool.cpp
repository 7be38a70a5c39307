/*
 * Takes a book from source text, a file or memory through compiling and linting, gathering the
 * messages of each stage in one list. The entry points differ only in how they obtain the Book,
 * then meet in finish.
 */
#include "tools/bookc/BookTool.h"

#include "tools/bookc/Linter.h"
#include "tools/bookc/SourceParser.h"

namespace bookc {
namespace {

BuildResult finish(Book book, Diagnostics diagnostics) {
    BuildResult result;
    result.book = std::move(book);
    result.diagnostics = std::move(diagnostics);
    // Without languages the book is neither compiled nor linted: compiled stays empty and only
    // earlier diagnostics are returned.
    if (result.book.languages.empty()) return result;
    result.compiled = compileBook(result.book, result.diagnostics);
    Diagnostics lint = lintBook(result.book, result.compiled);
    result.diagnostics.insert(result.diagnostics.end(), lint.begin(), lint.end());
    return result;
}

} // namespace

BuildResult buildSource(std::string_view source, const std::string& file) {
    Diagnostics diagnostics;
    Book book = parseBook(source, file, diagnostics);
    return finish(std::move(book), std::move(diagnostics));
}

BuildResult buildFile(const std::string& path) {
    Diagnostics diagnostics;
    Book book = parseBookFile(path, diagnostics);
    return finish(std::move(book), std::move(diagnostics));
}

BuildResult buildBook(Book book) {
    return finish(std::move(book), {});
}

} // namespace bookc
