# Early firmware set up for another site: the objects of early, other values on the pages that
# write (a device without save-and-activate to apply another device's settings to). Its radio
# performance is early's: that page writes its data rate as "Auto" with any change on this firmware.
include early.profile

1.3.6.1.2.1.1.4.0   string     rw  "noc@site-b"  size=0..255  now
1.3.6.1.2.1.1.6.0   string     rw  "site B, rack 2"  size=0..255  now
devMib.1.1.1.1.1    string     rw  "SITE-B"  size=1..32
devMib.1.1.1.3.1    integer    rw  11  range=1..11
devMib.2.4.2.1.2.1.2 hex       rw  000F3D0000C2  size=6
devMib.2.4.3.1.1.1  integer    rw  0  enum=0,1
devMib.3.4.2.0      integer    rw  4  enum=0..5
devMib.3.1.6.1.0    integer    rw  0  enum=0,1
devMib.2.7.2.2.0    integer    rw  30  range=0..255
devMib.2.7.2.8.0    integer    rw  43200  range=60..31536000
devMib.2.7.3.1.1.2  ipaddress  rw  192.168.0.40
devMib.2.7.3.1.2.2  hex        rw  000F3D0000D4  size=6
devMib.2.7.3.1.3.2  ipaddress  rw  255.255.255.0
devMib.2.7.3.1.8.2  integer    rw  1  enum=0,1
