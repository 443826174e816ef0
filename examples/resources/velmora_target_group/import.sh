# A target group is imported by "<project_id>/<id>".
terraform import velmora_target_group.example p-web/tg-7e8f9a0b
