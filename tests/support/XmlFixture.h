// An XML element parsed from text for the tests of description readers; the document
// lives as long as the fixture.
#pragma once

#include <tinyxml.h>

namespace testsupport {

struct XmlElement {
    explicit XmlElement(const char* xml) { doc.Parse(xml); }
    const TiXmlElement* get() const { return doc.RootElement(); }
    TiXmlDocument doc;
};

}  // namespace testsupport
