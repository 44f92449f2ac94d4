<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" tiledversion="1.10.2" name="bots" tilewidth="32" tileheight="48" tilecount="2" columns="0">
 <tile id="0">
  <image width="32" height="48" source="img/drone.png"/>
 </tile>
 <tile id="1">
  <image width="32" height="48" source="img/patrol.png"/>
 </tile>
</tileset>
