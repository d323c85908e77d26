/*
 * Turns type names into new effectors, rooms and scene objects. One global factory of each kind is
 * made either by CreateFactories or by the first Create call that finds its pointer null. The
 * static creators need no factory instance.
 */
#include "scene/Factories.h"

#include "scene/Effector.h"
#include "scene/RandomEffector.h"
#include "scene/SpecialEffectors.h"
#include "scene/TrajectoryEffector.h"
#include "scene/Object.h"
#include "scene/ObjectFactory.h"
#include "scene/Room.h"

TObjectFactory* gObjectFactory = nullptr;
TRoomFactory* gRoomFactory = nullptr;
TEffectorsFactory* gEffectorsFactory = nullptr;

TObject* TObjectFactory::Create(const std::string& type) {
    // Only fills the global pointer; the object itself comes from the static call below.
    if (!gObjectFactory) gObjectFactory = new TObjectFactory();
    return CreateObject(type);
}

TObject* TObjectFactory::CreateObject(const std::string& type) { return MakeObjectByType(type); }

// Both names are ignored, so each call gives a new plain room.
TRoom* TRoomFactory::Create(const std::string&, const std::string&) {
    if (!gRoomFactory) gRoomFactory = new TRoomFactory();
    return new TRoom();
}

TEffector* TEffectorsFactory::Create(const std::string& type) {
    if (!gEffectorsFactory) gEffectorsFactory = new TEffectorsFactory();
    return CreateEffector(type);
}

TEffector* TEffectorsFactory::CreateEffector(const std::string& type) {
    if (type.empty()) return new TEffector();
    if (type == "cadr") return new TCadrEffector();
    if (type == "parent_signal") return new TParentSignalEffector();
    if (type == "random") return new TRandomEffector();
    if (type == "randomsv") return new TRandomEffectorOwnSV();
    if (type == "trajectory") return new TTrajectoryEffector();
    if (type == "showpocket") return new TShowPocketEffector();
    // The empty name gave a plain effector above; an unknown one ends here, so callers must expect
    // null.
    return nullptr;
}

void CreateFactories() {
    if (!gObjectFactory) gObjectFactory = new TObjectFactory();
    if (!gRoomFactory) gRoomFactory = new TRoomFactory();
    if (!gEffectorsFactory) gEffectorsFactory = new TEffectorsFactory();
}

void DestroyFactories() {
    // Nulling each pointer after its delete makes a second call harmless and lets the factories be
    // made again.
    delete gEffectorsFactory;
    gEffectorsFactory = nullptr;
    delete gObjectFactory;
    gObjectFactory = nullptr;
    delete gRoomFactory;
    gRoomFactory = nullptr;
}
