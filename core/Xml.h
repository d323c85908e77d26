// Loading of XML description files through the engine's file object.
#pragma once

#include <string>

class TiXmlDocument;
class TiXmlElement;

// The document of the last LoadXml; the next LoadXml replaces it.
extern TiXmlDocument* gSharedXmlDocument;

// Loads a new document into doc (null on failure) and returns its root element.
TiXmlElement* LoadXmlDocument(const std::string& path, TiXmlDocument*& doc);
// Loads into the shared document slot; the element lives until the next LoadXml.
TiXmlElement* LoadXml(const std::string& path);
// Deletes the shared document and clears the slot.
void ReleaseSharedXml();
