#pragma once

#include "xml/ReplacingFile.h"
#include "xml/XmlDoc.h"

#include <string>
#include <vector>

// Builds a document of records with attributes and writes it, in UTF-8 after its XML declaration,
// to a file. Use: Open, then per record AddRecord and one SetField per attribute, then Close or
// destruction. The file on disk keeps its old content until the new one is complete.
class XmlRecordWriter {
public:
    XmlRecordWriter() = default;
    XmlRecordWriter(const XmlRecordWriter&) = delete;
    XmlRecordWriter& operator=(const XmlRecordWriter&) = delete;
    ~XmlRecordWriter() { Close(); }

    // Prepares the file and starts the document with the root element. False, with the file left
    // as it was, when the file cannot be written; the document is still built, but never written.
    [[nodiscard]] bool Open(const char* path, const char* root);
    // Appends an empty element after the current one and makes it current.
    bool AddRecord(const char* name);
    // Sets the attribute on the current element. A value that ends in a lead byte of the ANSI code
    // page has that byte written as '?' (see XmlDoc::EscapeForMarkup), and the save is then not clean.
    bool SetField(const char* name, const char* value);

    // Writes the declaration and the document and puts the file in place of the old one; runs at
    // destruction unless called before. True when the file now holds the document as it was given.
    // False when the file could not be written (it keeps its old content), and also when characters
    // had to be replaced: bytes that are no character of the ANSI code page. The file then holds the
    // document with those replaced, so that everything else in it is kept.
    bool Close();
    // What the Close that ran gave; false before it and when Open failed.
    bool Saved() const { return m_saved; }

    // The document as the calls so far built it. Fields set later reach it at the next call of Doc
    // (or of AddRecord, Close, or a field that is not new to its record): look at it again rather
    // than through a reference kept from before.
    const XmlDoc& Doc() const {
        PutHeldFields();
        return m_doc;
    }

private:
    // Adds the fields held back to the current element, in one change of the document.
    void PutHeldFields() const;

    ReplacingFile m_file;
    // Fields of a fresh record are held back and added together, by the next call that needs the
    // document: the document is always the one the calls give, whenever it is looked at.
    mutable XmlDoc m_doc;
    // As XmlDoc::WriteNewAttributeText writes them, the first m_heldLength bytes; the buffer only
    // grows, so that writing into it never clears it first.
    mutable std::string m_heldFields;
    mutable std::size_t m_heldLength = 0;
    // Whether the current element is the empty one AddRecord made, with only the plain names in
    // m_fieldNames set on it since: a field of another plain name is then known to be absent.
    bool m_freshRecord = false;
    std::vector<std::string> m_fieldNames;
    bool m_closed = false;
    bool m_saved = false;
    bool m_lossless = true; // no character had to be replaced so far
};
