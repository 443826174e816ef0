# An alarm is imported by "<project_id>/<id>".
terraform import velmora_alarm.example p-web/al-9e0f1a2b
