// The object, room and effector factories: scene objects are made from type names.
#pragma once

#include <string>

class TObject;
class TRoom;
class TEffector;

class TBaseObjectFactory {
public:
    virtual ~TBaseObjectFactory() = default;
    virtual TObject* Create(const std::string& type) = 0;
};

class TObjectFactory : public TBaseObjectFactory {
public:
    TObject* Create(const std::string& type) override;
    // A new object of the type; the empty name gives a plain object, an unknown name null.
    static TObject* CreateObject(const std::string& type);
};

class TBaseRoomFactory {
public:
    virtual ~TBaseRoomFactory() = default;
    virtual TRoom* Create(const std::string& a, const std::string& b) = 0;
};

class TRoomFactory : public TBaseRoomFactory {
public:
    TRoom* Create(const std::string& a, const std::string& b) override;
};

class TBaseEffectorsFactory {
public:
    virtual ~TBaseEffectorsFactory() = default;
    virtual TEffector* Create(const std::string& type) = 0;
};

class TEffectorsFactory : public TBaseEffectorsFactory {
public:
    TEffector* Create(const std::string& type) override;
    static TEffector* CreateEffector(const std::string& type);
};

extern TObjectFactory* gObjectFactory;
extern TRoomFactory* gRoomFactory;
extern TEffectorsFactory* gEffectorsFactory;
void CreateFactories();
void DestroyFactories();
