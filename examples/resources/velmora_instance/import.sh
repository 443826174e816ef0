# An instance is imported by "<project_id>/<id>".
terraform import velmora_instance.example p-web/i-0123abcd
