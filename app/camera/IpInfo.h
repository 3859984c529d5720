// IpInfo: the wired and wireless network settings of a network camera.
#pragma once

#include <QMetaType>
#include <QString>

struct IpInfo
{
    bool hasWireless = false;
    bool dhcp = false;
    QString ip;
    QString gateway;
    QString netmask;
    QString mac;
    QString dns1;
    QString dns2;
    bool wirelessDhcp = false;
    QString wirelessIp;
    QString wirelessGateway;
    QString wirelessNetmask;
    QString wirelessMac;
    QString wirelessDns1;
    QString wirelessDns2;
    QString wirelessType;
    QString wirelessNet;
    QString wirelessSsid;
    QString wirelessPasswd;
    QString wirelessApSsid;
    QString wirelessApPasswd;
    QString wirelessStaSsid;
    QString wirelessStaPasswd;
    QString wirelessEnc;

    // The wired MAC is not compared: it is not a setting the user changes.
    bool operator==(const IpInfo &other) const;
    bool operator!=(const IpInfo &other) const { return !(*this == other); }
};

Q_DECLARE_METATYPE(IpInfo)
