<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.2" name="terrain" tilewidth="32" tileheight="32" spacing="2" margin="2">
 <tileoffset x="0" y="16"/>
 <image source="../images/terrain.png" width="138" height="70"/>
 <tile id="1" type="water">
  <properties>
   <property name="walkable" type="bool" value="false"/>
  </properties>
  <animation>
   <frame tileid="1" duration="250"/>
   <frame tileid="5" duration="500"/>
  </animation>
 </tile>
</tileset>
