#include "core/Xml.h"

#include <tinyxml.h>

#include "core/File.h"
#include "core/Log.h"

TiXmlDocument* gSharedXmlDocument = nullptr;

TiXmlElement* LoadXmlDocument(const std::string& path, TiXmlDocument*& doc) {
    doc = new TiXmlDocument(path);
    TFile file(path.c_str(), "rb");
    bool loaded = false;
    if (file.IsOpen())
        loaded = doc->LoadFile(file.GetHandle());
    else
        doc->SetError(TiXmlBase::TIXML_ERROR_OPENING_FILE, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
    if (loaded) return doc->RootElement();
    GetLog()->Write("File not found %s error=%s line = %d", path.c_str(), doc->ErrorDesc(), doc->ErrorRow() + 1);
    delete doc;
    doc = nullptr;
    GetLog()->Write("File not found %s ", path.c_str());
    return nullptr;
}

TiXmlElement* LoadXml(const std::string& path) {
    ReleaseSharedXml();
    return LoadXmlDocument(path, gSharedXmlDocument);
}

void ReleaseSharedXml() {
    delete gSharedXmlDocument;
    gSharedXmlDocument = nullptr;
}
