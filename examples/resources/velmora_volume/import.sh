# A volume is imported by "<project_id>/<id>".
terraform import velmora_volume.example p-web/vol-6d7e8f9a
