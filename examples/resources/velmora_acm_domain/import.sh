# A domain binding is imported by "<project_id>/<id>".
terraform import velmora_acm_domain.example p-web/dom-7c8d9e0f
